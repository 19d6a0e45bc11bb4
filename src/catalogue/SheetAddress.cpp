#include "catalogue/SheetAddress.h"

#include <string_view>

namespace solbargo {
namespace {

// The bytes of a name in a folder that an address cannot hold as they are, or that would
// end the path ("?", "#"), change folder ("/", "\"), or be read as an escape ("%").
bool mustEncode(unsigned char c)
{
    static constexpr std::string_view special = "\"#%/<>?\\^`{|}";
    return c <= 0x20 || c == 0x7F || special.find(char(c)) != std::string_view::npos;
}

} // namespace

QString technicalSheetAddress(const QString &folderUrl, const QString &reference)
{
    static constexpr char hex[] = "0123456789ABCDEF";
    QByteArray name;
    for (const char ch : reference.toUtf8()) {
        const auto c = static_cast<unsigned char>(ch);
        if (mustEncode(c)) {
            name += '%';
            name += hex[c >> 4];
            name += hex[c & 15];
        } else {
            name += ch; // letters beyond ASCII stay, as a browser shows them
        }
    }
    return folderUrl + QString::fromUtf8(name) + QLatin1String(".pdf");
}

} // namespace solbargo
