#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

namespace solbargo::testing {

// What one of Debian's PDF tools (poppler-utils, which scripts/install-deps.sh installs) writes
// about a PDF file; empty, with why in `problem`, when it cannot run or refuses the file.
inline QString pdfToolOutput(const QString &tool, const QStringList &arguments, QString &problem)
{
    QProcess process;
    process.start(tool, arguments);
    if (process.waitForFinished(30'000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0)
        return QString::fromUtf8(process.readAllStandardOutput());
    problem = tool + QStringLiteral(" (poppler-utils) : ") + process.errorString() + u' '
              + QString::fromLocal8Bit(process.readAllStandardError());
    return {};
}

// The text of the PDF's pages in reading order, each run of spaces and line breaks one space.
inline QString pdfText(const QString &path, QString &problem)
{
    return pdfToolOutput(QStringLiteral("pdftotext"),
                         {QStringLiteral("-enc"), QStringLiteral("UTF-8"), path, QStringLiteral("-")}, problem)
        .simplified();
}

// The size of each picture the PDF's pages show, as "<width>x<height>" in the picture's own
// pixels (their transparency masks left out).
inline QStringList pdfPictureSizes(const QString &path, QString &problem)
{
    // Two heading lines, then one line per picture: page, number, type, width, height...
    QStringList sizes;
    const QStringList lines =
        pdfToolOutput(QStringLiteral("pdfimages"), {QStringLiteral("-list"), path}, problem).split(u'\n');
    for (const QString &line : lines.mid(2)) {
        const QStringList fields = line.simplified().split(u' ');
        if (fields.size() > 4 && fields[2] == u"image")
            sizes << fields[3] + u'x' + fields[4];
    }
    return sizes;
}

} // namespace solbargo::testing
