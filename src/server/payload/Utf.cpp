/*
 * Converts text between UTF-8 and UTF-16 by way of single code points, and counts UTF-16 units
 * without converting. utf8ToUtf16 is a wrapper that hands an empty buffer to appendUtf16, where
 * the decoding is done.
 */
#include "server/payload/Utf.h"

namespace solbargo::payload {

// Picks the length by the size of c and puts six bits in each trailing byte: U+20AC becomes E2 82
// AC. Surrogates are not checked for here, so the caller has to replace them first.
void appendUtf8(std::string &out, char32_t c)
{
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

std::string utf16ToUtf8(std::u16string_view text)
{
    std::string out;
    // Exact for ASCII; other text makes the string grow.
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t u = text[i];
        if (u < 0x80) {
            out.push_back(static_cast<char>(u));
        } else if (u >= 0xD800 && u <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00
                   && text[i + 1] <= 0xDFFF) {
            // Each half carries ten bits: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = U+1F600.
            appendUtf8(out, 0x10000 + ((char32_t(u) - 0xD800) << 10) + (char32_t(text[i + 1]) - 0xDC00));
            ++i;
        } else if (u >= 0xD800 && u <= 0xDFFF) {
            // Only the lone half is consumed, so the unit after it is still read on its own.
            appendUtf8(out, 0xFFFD);
        } else {
            appendUtf8(out, u);
        }
    }
    return out;
}

// Looks at lead bytes only: an "a", a three-byte character and a four-byte one make 1 + 1 + 2 = 4
// units.
std::size_t utf16Length(std::string_view utf8)
{
    std::size_t units = 0;
    for (const char c : utf8) {
        const auto b = static_cast<unsigned char>(c);
        units += (b & 0xC0) != 0x80; // a lead byte or ASCII starts a character
        units += b >= 0xF0; // past U+FFFF: a surrogate pair
    }
    return units;
}

std::u16string utf8ToUtf16(std::string_view text)
{
    std::u16string out;
    appendUtf16(out, text);
    return out;
}

void appendUtf16(std::u16string &out, std::string_view text)
{
    // Never more UTF-16 units than UTF-8 bytes: written in place, then cut to size.
    const std::size_t start = out.size();
    out.resize(start + text.size());
    // Stays valid through the loop because `out` is not resized again until the end.
    char16_t *to = out.data() + start;
    std::size_t i = 0;
    while (i < text.size()) {
        const auto b = static_cast<unsigned char>(text[i]);
        if (b < 0x80) {
            *to++ = b;
            ++i;
            continue;
        }
        const int extra = b >= 0xF0 && b <= 0xF4 ? 3 : b >= 0xE0 ? 2 : b >= 0xC2 && b <= 0xDF ? 1 : -1;
        char32_t c = extra == 3 ? b & 0x07 : extra == 2 ? b & 0x0F : b & 0x1F;
        bool ok = extra > 0;
        for (int k = 1; ok && k <= extra; ++k) {
            // The text ends inside the sequence.
            if (i + static_cast<std::size_t>(k) >= text.size()) {
                ok = false;
                break;
            }
            const auto t = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            ok = (t & 0xC0) == 0x80;
            c = (c << 6) | (t & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF are ill-formed.
        if (ok
            && ((extra == 2 && (c < 0x800 || (c >= 0xD800 && c <= 0xDFFF)))
                || (extra == 3 && (c < 0x10000 || c > 0x10FFFF))))
            ok = false;
        // Skipping one byte rather than the whole sequence keeps a good character that follows: E2
        // 82 41 gives U+FFFD twice, then "A". It also keeps to one unit per byte, which the buffer
        // size relies on.
        if (!ok) {
            *to++ = 0xFFFD;
            ++i;
            continue;
        }
        if (c >= 0x10000) {
            *to++ = static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
            *to++ = static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            *to++ = static_cast<char16_t>(c);
        }
        i += static_cast<std::size_t>(extra) + 1;
    }
    out.resize(static_cast<std::size_t>(to - out.data()));
}

} // namespace solbargo::payload
