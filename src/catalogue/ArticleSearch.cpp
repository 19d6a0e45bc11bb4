#include "ArticleSearch.h"

#include <array>

namespace solbargo {

namespace {

// Small letters of the first 256 characters, looked up without a call.
constexpr std::array<char16_t, 256> latin1Lower = [] {
    std::array<char16_t, 256> table{};
    for (int c = 0; c < 256; ++c) {
        const bool capital = (c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7);
        table[std::size_t(c)] = char16_t(capital ? c + 0x20 : c);
    }
    return table;
}();

// Every character but these becomes exactly one small character: a capital I with a dot
// becomes two, and a character beyond the 16-bit range takes two code units.
bool lowersAlone(char16_t c)
{
    return c != 0x0130 && !QChar::isSurrogate(c);
}

char16_t lower(char16_t c)
{
    return c < 256 ? latin1Lower[c] : QChar::toLower(c);
}

bool slowContains(QStringView text, QStringView key)
{
    return text.toString().toLower().contains(key);
}

} // namespace

QString searchKey(QStringView typed)
{
    return typed.trimmed().toString().toLower();
}

bool containsSearchKey(QStringView text, QStringView key)
{
    const qsizetype n = text.size();
    const qsizetype m = key.size();
    if (m == 0)
        return true;
    const char16_t *t = text.utf16();
    const char16_t *k = key.utf16();
    // Compared in place, one character at a time; a text holding a character that does not
    // lower alone is lowered whole instead.
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = t[i];
        if (c >= 256 && !lowersAlone(c))
            return slowContains(text, key);
        if (i + m > n || lower(c) != k[0])
            continue;
        qsizetype j = 1;
        for (; j < m; ++j) {
            const char16_t d = t[i + j];
            if (d >= 256 && !lowersAlone(d))
                return slowContains(text, key);
            if (lower(d) != k[j])
                break;
        }
        if (j == m)
            return true;
    }
    return false;
}

} // namespace solbargo
