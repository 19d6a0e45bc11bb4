#include "signin/RememberedLogin.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStringConverter>
#include <QStringDecoder>
#include <QStringEncoder>

#include <stdexcept>

namespace solbargo {

namespace {

[[noreturn]] void fail(const QString &path, const QString &reason)
{
    throw std::runtime_error(
        QCoreApplication::translate("solbargo::RememberedLogin", "Impossible d'écrire le fichier %1 : %2")
            .arg(path, reason)
            .toStdString());
}

QString decode(const QByteArray &bytes)
{
    // A byte-order mark names the encoding (and is skipped); without one, the system's.
    QStringDecoder decoder(QStringConverter::encodingForData(bytes).value_or(QStringConverter::System));
    return decoder.decode(bytes);
}

} // namespace

QString rememberedLoginPath()
{
    return QDir::homePath() + QLatin1String("/SolbargoSetting.txt");
}

void writeRememberedLogin(const QString &path, const QString &login)
{
    QStringEncoder encoder(QStringConverter::System);
    const QByteArray bytes = encoder.encode(login);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        fail(path, file.errorString());
    if (file.write(bytes) != bytes.size())
        fail(path, file.errorString());
    if (!file.commit())
        fail(path, file.errorString());
}

std::optional<QString> readRememberedLogin(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QString text = decode(file.readAll());

    // Line by line, as a list of lines: CR LF, LF or CR ends a line, and a break at the
    // very end adds no empty line.
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != u'\r' && text[i] != u'\n')
            continue;
        lines << text.mid(start, i - start);
        if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < text.size())
        lines << text.mid(start);
    return lines.join(QLatin1String("\r\n"));
}

} // namespace solbargo
