/*
 * Maps 8-bit text to Unicode and back. A caller can get a CodePage from a name, then passes it to
 * the decoders or the encoder. The one-byte pages go character by character through byteToUnit and
 * unitToByte, which undo each other; UTF-8 skips both.
 */
#include "server/payload/CodePage.h"

#include "server/payload/PayloadError.h"
#include "server/payload/Utf.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace solbargo::payload {
namespace {

// Windows-1252 bytes 0x80..0x9F; the rest are Latin-1.
constexpr std::array<char16_t, 32> kWindows1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

char16_t byteToUnit(unsigned char b, CodePage cp)
{
    if (cp == CodePage::Windows1252 && b >= 0x80 && b <= 0x9F)
        return kWindows1252High[b - 0x80];
    return b;
}

std::optional<unsigned char> unitToByte(char32_t c, CodePage cp)
{
    if (cp == CodePage::Windows1252) {
        // The table also holds the control codes that stand for themselves, so U+0081 goes back to
        // byte 0x81, while U+20AC, at index 0, gives 0x80.
        const auto it = std::find(kWindows1252High.begin(), kWindows1252High.end(), c);
        if (it != kWindows1252High.end())
            return static_cast<unsigned char>(0x80 + (it - kWindows1252High.begin()));
        // Such a control would be read back as another character: U+0080 written as byte 0x80
        // would decode to U+20AC.
        if (c >= 0x80 && c <= 0x9F)
            return std::nullopt;
    }
    if (c <= 0xFF)
        return static_cast<unsigned char>(c);
    return std::nullopt;
}

} // namespace

std::optional<CodePage> codePageFromName(std::string_view name)
{
    std::string lower(name);
    // tolower is undefined for negative char values, hence the unsigned char parameter.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    if (lower == "windows-1252" || lower == "cp1252" || lower == "1252")
        return CodePage::Windows1252;
    if (lower == "iso-8859-1" || lower == "latin1" || lower == "latin-1" || lower == "28591")
        return CodePage::Latin1;
    if (lower == "utf-8" || lower == "utf8" || lower == "65001")
        return CodePage::Utf8;
    return std::nullopt;
}

CodePage requireCodePage(std::string_view name)
{
    const auto cp = codePageFromName(name);
    if (!cp)
        throw PayloadError("unknown code page '" + std::string(name) + "' (known: windows-1252, iso-8859-1, utf-8)");
    return *cp;
}

std::string decodeToUtf8(std::string_view bytes, CodePage cp)
{
    // Going through UTF-16 and back replaces malformed sequences, so the result is well-formed
    // even when the stored bytes are not.
    if (cp == CodePage::Utf8)
        return utf16ToUtf8(utf8ToUtf16(bytes));
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 8);
    for (char ch : bytes)
        appendUtf8(out, byteToUnit(static_cast<unsigned char>(ch), cp));
    return out;
}

std::u16string decodeToUtf16(std::string_view bytes, CodePage cp)
{
    if (cp == CodePage::Utf8)
        return utf8ToUtf16(bytes);
    std::u16string out(bytes.size(), u'\0');
    for (std::size_t i = 0; i < bytes.size(); ++i)
        out[i] = byteToUnit(static_cast<unsigned char>(bytes[i]), cp);
    return out;
}

std::optional<std::string> encodeFromUtf8(std::string_view utf8, CodePage cp)
{
    if (cp == CodePage::Utf8)
        return std::string(utf8);
    std::string out;
    out.reserve(utf8.size());
    // Characters above U+FFFF come as surrogate pairs. Neither half has a byte in these pages, so
    // the whole text gives nullopt, not a partial result.
    for (char16_t u : utf8ToUtf16(utf8)) {
        const auto b = unitToByte(u, cp);
        if (!b)
            return std::nullopt;
        out.push_back(static_cast<char>(*b));
    }
    return out;
}

} // namespace solbargo::payload
