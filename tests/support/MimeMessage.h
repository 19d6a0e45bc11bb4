/*
 * Reads a mail file back so that tests can check what was written. The message is cut at its first
 * blank line; the upper block becomes the headers, and its quoted boundary parameter then cuts the
 * body into parts, each with headers read by the same routine. Header values stay encoded until
 * the caller passes them to the word decoder. The outbox helpers work by comparing file names:
 * list the folder first, act, then ask for the mail that was added.
 */
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QList>
#include <QRegularExpression>
#include <QString>

#include <map>
#include <optional>

namespace solbargo::testing {

// An independent reading of the .eml: headers unfolded, the parts of a multipart body
// with their Base64 decoded, RFC 2047 words decoded.
struct Mime {
    std::map<QString, QString> headers; // lower-case names
    std::map<QString, QByteArray> parts; // by content type, decoded

    static QString decodeWords(QString value)
    {
        // The trailing \s* swallows the white space that separates two adjacent encoded words,
        // which is not part of the text.
        static const QRegularExpression word(QStringLiteral("=\\?UTF-8\\?B\\?([A-Za-z0-9+/=]*)\\?=\\s*"),
                                             QRegularExpression::CaseInsensitiveOption);
        // Bytes are gathered first and read as UTF-8 only at the end, because a character may be
        // split between words: "=?UTF-8?B?ww==?= =?UTF-8?B?iQ==?=" gives C3 then 89, together "É".
        QByteArray out;
        qsizetype last = 0;
        for (auto it = word.globalMatch(value); it.hasNext();) {
            const auto m = it.next();
            out += value.mid(last, m.capturedStart() - last).toUtf8();
            out += QByteArray::fromBase64(m.captured(1).toLatin1());
            last = m.capturedEnd();
        }
        return QString::fromUtf8(out + value.mid(last).toUtf8());
    }

    static std::map<QString, QString> readHeaders(const QByteArray &block)
    {
        std::map<QString, QString> headers;
        QString name;
        for (const QByteArray &line : block.split('\n')) {
            const QString text = QString::fromUtf8(line).chopped(line.endsWith('\r') ? 1 : 0);
            if (text.startsWith(QLatin1Char(' ')) || text.startsWith(QLatin1Char('\t'))) {
                // A folded line keeps its leading white space and joins the header named last:
                // "Subject: a" followed by " b" gives "a b".
                headers[name] += text;
            } else if (const auto colon = text.indexOf(QLatin1Char(':')); colon > 0) {
                name = text.left(colon).toLower();
                // A header that occurs again replaces the earlier value.
                headers[name] = text.mid(colon + 1).trimmed();
            }
        }
        return headers;
    }

    static Mime parse(const QByteArray &eml)
    {
        Mime m;
        const auto split = eml.indexOf("\r\n\r\n");
        m.headers = readHeaders(eml.left(split));
        static const QRegularExpression boundaryParam(QStringLiteral("boundary=\"([^\"]+)\""));
        const QString boundary = boundaryParam.match(m.headers[QStringLiteral("content-type")]).captured(1);
        const QByteArray delimiter = "\r\n--" + boundary.toLatin1();
        QList<QByteArray> chunks;
        // Starting two bytes after the split keeps the second CRLF of the blank line, so the
        // delimiter, which begins with CRLF, also matches at the very start of the body.
        QByteArray body = eml.mid(split + 2);
        for (qsizetype at = body.indexOf(delimiter); at >= 0;) {
            const qsizetype next = body.indexOf(delimiter, at + delimiter.size());
            // The closing delimiter has no successor, so it ends the loop without producing a
            // part.
            if (next < 0)
                break;
            // The extra 2 skips the CRLF after the boundary line. The CRLF before the next
            // delimiter belongs to that delimiter, not to the content.
            chunks << body.mid(at + delimiter.size() + 2, next - at - delimiter.size() - 2);
            at = next;
        }
        for (const QByteArray &chunk : chunks) {
            const auto end = chunk.indexOf("\r\n\r\n");
            auto headers = readHeaders(chunk.left(end));
            QByteArray content = chunk.mid(end + 4);
            if (headers[QStringLiteral("content-transfer-encoding")].compare(QLatin1String("base64"),
                                                                             Qt::CaseInsensitive)
                == 0)
                content = QByteArray::fromBase64(content);
            // Parameters are dropped, so "text/html; charset=utf-8" is stored as "text/html". Of
            // two parts with the same type the later one stays.
            m.parts[headers[QStringLiteral("content-type")].section(QLatin1Char(';'), 0, 0)] = content;
        }
        return m;
    }
};

// The .eml files of an outbox folder, by name.
inline QStringList mailFiles(const QString &outbox)
{
    return QDir(outbox).entryList({QStringLiteral("*.eml")}, QDir::Files, QDir::Name);
}

// The one mail the outbox gained since `before` was listed; none when it gained not exactly one.
inline std::optional<Mime> onlyNewMail(const QString &outbox, const QStringList &before)
{
    QStringList added = mailFiles(outbox);
    for (const QString &name : before)
        added.removeAll(name);
    if (added.size() != 1)
        return std::nullopt;
    QFile eml(QDir(outbox).filePath(added[0]));
    if (!eml.open(QIODevice::ReadOnly))
        return std::nullopt;
    return Mime::parse(eml.readAll());
}

} // namespace solbargo::testing
