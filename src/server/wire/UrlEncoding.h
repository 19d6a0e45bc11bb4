#pragma once

#include <QByteArray>
#include <QString>

namespace solbargo {

// Percent-encodes one path segment (or the host) byte for byte: every UTF-8 byte outside
// 0x21..0x7E and each of # % / : ? \ ^ { | } ` becomes %XX in capitals. Every '%' is
// encoded, so a value such as "%41" reaches the server unchanged; a whole text of "." or
// ".." has its dots written %2E so that no URL normalisation on the way can drop it.
QByteArray encodeUrlSegment(const QString &text);

// "TServerMethods1.GetPhoto" -> "TServerMethods1/GetPhoto"; double quotes become %22.
QByteArray commandPath(const QString &commandText);

} // namespace solbargo
