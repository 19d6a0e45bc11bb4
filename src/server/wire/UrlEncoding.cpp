/*
 * Turns text into parts of a request path: one function escapes a single segment byte by byte, the
 * other splits a dotted command name into segments.
 */
#include "server/wire/UrlEncoding.h"

#include <string_view>

namespace solbargo {

QByteArray encodeUrlSegment(const QString &text)
{
    static constexpr char hex[] = "0123456789ABCDEF";
    static constexpr std::string_view reserved = "#%/:?\\^{|}`";
    const QByteArray utf8 = text.toUtf8();
    if (utf8 == "." || utf8 == "..")
        return utf8.size() == 1 ? QByteArray("%2E") : QByteArray("%2E%2E");
    QByteArray out;
    // In the worst case each byte becomes three characters.
    out.reserve(utf8.size() * 3);
    for (const char ch : utf8) {
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x21 || c > 0x7E || reserved.find(ch) != std::string_view::npos) {
            out.append('%');
            // "é" is C3 A9 in UTF-8; C3 gives the digits 12 and 3, so "%C3".
            out.append(hex[c >> 4]);
            out.append(hex[c & 15]);
        } else {
            out.append(ch);
        }
    }
    return out;
}

QByteArray commandPath(const QString &commandText)
{
    QByteArray path = commandText.toUtf8();
    path.replace('.', '/');
    path.replace("\"", "%22");
    return path;
}

} // namespace solbargo
