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

// How many pictures the PDF's pages show; -1 when it cannot be told.
inline int pdfPictureCount(const QString &path, QString &problem)
{
    // Two heading lines, then one line per picture.
    const QString list = pdfToolOutput(QStringLiteral("pdfimages"), {QStringLiteral("-list"), path}, problem);
    return list.isEmpty() ? -1 : int(list.trimmed().split(u'\n').size()) - 2;
}

} // namespace solbargo::testing
