#include "app/list/SearchWords.h"

#include <QString>

#include <algorithm>
#include <array>
#include <cstring>

namespace solbargo {

namespace {

// The folded form of each of the first 256 characters, looked up without a call; the
// letters that open into two are the only ones longer than a byte.
const std::array<std::string, 256> &latin1Folds()
{
    static const std::array<std::string, 256> folds = [] {
        std::array<std::string, 256> table;
        for (int c = 0; c < 256; ++c) {
            if (c < 128) {
                table[std::size_t(c)] = std::string(1, char(c >= 'A' && c <= 'Z' ? c + 0x20 : c));
                continue;
            }
            QString decomposed = QString(QChar(c)).normalized(QString::NormalizationForm_KD);
            decomposed.removeIf([](QChar d) { return d.category() == QChar::Mark_NonSpacing; });
            table[std::size_t(c)] = decomposed.toLower().toStdString();
        }
        table[0xC6] = table[0xE6] = "ae";
        table[0xDF] = "ss";
        return table;
    }();
    return folds;
}

void appendFoldedBeyondLatin1(std::string &out, QStringView text)
{
    QString decomposed = text.toString().normalized(QString::NormalizationForm_KD);
    decomposed.removeIf([](QChar d) { return d.category() == QChar::Mark_NonSpacing; });
    decomposed = decomposed.toLower();
    decomposed.replace(QChar(0x00E6), QLatin1String("ae"))
        .replace(QChar(0x00DF), QLatin1String("ss"))
        .replace(QChar(0x0153), QLatin1String("oe"));
    out += decomposed.toStdString();
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool isDecimalSeparator(char c)
{
    return c == ',' || c == '.';
}

// Within a folded text: letters and digits, and any byte of a character beyond ASCII.
bool isWordByte(char c)
{
    return isDigit(c) || (c >= 'a' && c <= 'z') || static_cast<unsigned char>(c) >= 0x80;
}

// Digits, with a decimal comma or point only between two digits.
bool isNumber(std::string_view word)
{
    if (word.empty() || !isDigit(word.front()) || !isDigit(word.back()))
        return false;
    for (std::size_t i = 1; i + 1 < word.size(); ++i) {
        if (!isDigit(word[i]) && !(isDecimalSeparator(word[i]) && isDigit(word[i - 1]) && isDigit(word[i + 1])))
            return false;
    }
    return true;
}

// Whether the digits or separator just before `at` belong to the same number as what starts there.
bool numberGoesOnBefore(std::string_view text, std::size_t at)
{
    if (at == 0)
        return false;
    return isDigit(text[at - 1]) || (at >= 2 && isDecimalSeparator(text[at - 1]) && isDigit(text[at - 2]));
}

bool numberGoesOnAfter(std::string_view text, std::size_t end)
{
    if (end >= text.size())
        return false;
    return isDigit(text[end]) || (end + 1 < text.size() && isDecimalSeparator(text[end]) && isDigit(text[end + 1]));
}

// Where a word (never empty) occurs in the text at or after `from`, npos when nowhere. The
// library's search calls a comparison per candidate: too slow over 100,000 items.
std::size_t findText(std::string_view text, std::string_view word, std::size_t from)
{
    while (from + word.size() <= text.size()) {
        const void *hit = std::memchr(text.data() + from, word[0], text.size() - word.size() + 1 - from);
        if (!hit)
            break;
        const std::size_t at = std::size_t(static_cast<const char *>(hit) - text.data());
        std::size_t same = 1;
        while (same < word.size() && text[at + same] == word[same])
            ++same;
        if (same == word.size())
            return at;
        from = at + 1;
    }
    return std::string_view::npos;
}

// Whether the occurrence of `word` at [at, end) of the text stands whole: neither starts nor
// ends inside a longer word (a word that starts or ends with a sign is clear there).
bool standsWhole(std::string_view text, std::size_t at, std::size_t end, std::string_view word)
{
    const bool startsClear = at == 0 || !isWordByte(word.front()) || !isWordByte(text[at - 1]);
    return startsClear && (end == text.size() || !isWordByte(word.back()) || !isWordByte(text[end]));
}

// A word is never empty: its first letter is compared without a call.
bool startsWith(std::string_view text, std::string_view word)
{
    return text.size() >= word.size() && text.front() == word.front()
           && text.compare(1, word.size() - 1, word.substr(1)) == 0;
}

std::string_view trimmed(std::string_view text)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

} // namespace

std::uint64_t wordBits(std::string_view folded)
{
    std::uint64_t bits = 0;
    std::uint64_t hash = 0;
    bool inWord = false;
    for (std::size_t i = 0; i <= folded.size(); ++i) {
        if (i < folded.size() && isWordByte(folded[i])) {
            // FNV-1a, mixed at the end of the word (as MurmurHash3 ends) so that words of a
            // letter or two spread over the bits too.
            hash = ((inWord ? hash : 0xcbf29ce484222325) ^ static_cast<unsigned char>(folded[i])) * 0x100000001b3;
            inWord = true;
        } else if (inWord) {
            hash = (hash ^ (hash >> 33)) * 0xff51afd7ed558ccd;
            hash = (hash ^ (hash >> 33)) * 0xc4ceb9fe1a85ec53;
            bits |= std::uint64_t(1) << ((hash ^ (hash >> 33)) >> 58);
            inWord = false;
        }
    }
    return bits;
}

std::string foldForSearch(QStringView text)
{
    std::string out;
    out.reserve(std::size_t(text.size()));
    appendFoldedForSearch(out, text);
    return out;
}

void appendFoldedForSearch(std::string &out, QStringView text)
{
    const auto &folds = latin1Folds();
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c < 128) {
            out.push_back(char(c >= 'A' && c <= 'Z' ? c + 0x20 : c));
            continue;
        }
        if (c < 256) {
            out += folds[c];
            continue;
        }
        // Rare in a catalogue: the rest of the text goes the slow way, whole, so that
        // combining marks and surrogate pairs stay with their letters.
        appendFoldedBeyondLatin1(out, text.mid(i));
        break;
    }
}

SearchWords::SearchWords(QStringView typed)
{
    qsizetype start = 0;
    for (qsizetype i = 0; i <= typed.size(); ++i) {
        if (i < typed.size() && !typed[i].isSpace())
            continue;
        Word word;
        if (i > start)
            word.text = foldForSearch(typed.mid(start, i - start));
        // Marks alone fold to nothing, which every text holds.
        if (!word.text.empty()) {
            word.number = isNumber(word.text);
            word.fraction = word.number && word.text.find_first_of(",.") != std::string::npos;
            if (!m_typed.empty())
                m_typed += ' ';
            m_typed += word.text;
            // A decimal part may be lengthened by zeros in the text: its bits tell nothing.
            const std::string_view whole = word.fraction
                                               ? std::string_view(word.text).substr(0, word.text.find_last_of(",."))
                                               : std::string_view(word.text);
            m_wholeWordBits |= wordBits(whole);
            m_words.push_back(std::move(word));
        }
        start = i + 1;
    }
}

// Where the word occurs in the text at or after `from`, a number only as a whole one; npos
// when it does not. `end` is where the occurrence stops, after any zeros that lengthen it.
std::size_t SearchWords::find(const Word &word, std::string_view text, std::size_t from, std::size_t &end)
{
    for (std::size_t at = findText(text, word.text, from); at != std::string_view::npos;
         at = findText(text, word.text, at + 1)) {
        std::size_t stop = at + word.text.size();
        if (word.number) {
            if (numberGoesOnBefore(text, at))
                continue;
            if (word.fraction)
                while (stop < text.size() && text[stop] == '0')
                    ++stop;
            if (numberGoesOnAfter(text, stop))
                continue;
        }
        end = stop;
        return at;
    }
    return std::string_view::npos;
}

bool SearchWords::foundIn(std::string_view folded, std::string_view reference) const
{
    return std::all_of(m_words.begin(), m_words.end(), [folded, reference](const Word &word) {
        std::size_t end = 0;
        return find(word, folded, 0, end) != std::string_view::npos
               || (word.number && startsWith(trimmed(reference), word.text));
    });
}

std::optional<SearchRank> SearchWords::rank(std::string_view text, std::string_view reference,
                                            std::string_view designation, std::uint64_t designationBits) const
{
    // Most items are not found: those cost no more than the search itself.
    if (!foundIn(text, reference))
        return std::nullopt;
    const std::string_view bare = trimmed(reference);
    if (!m_typed.empty() && bare == m_typed)
        return SearchRank::ExactReference;
    if (std::any_of(m_words.begin(), m_words.end(), [bare](const Word &word) { return startsWith(bare, word.text); }))
        return SearchRank::ReferenceStart;
    // A word whose bit the designation lacks cannot stand whole in it.
    if ((designationBits & m_wholeWordBits) != m_wholeWordBits)
        return SearchRank::Other;
    const bool whole = std::all_of(m_words.begin(), m_words.end(), [designation](const Word &word) {
        std::size_t end = 0;
        for (std::size_t at = find(word, designation, 0, end); at != std::string_view::npos;
             at = find(word, designation, at + 1, end)) {
            if (standsWhole(designation, at, end, word.text))
                return true;
        }
        return false;
    });
    return whole ? SearchRank::DesignationWords : SearchRank::Other;
}

bool SearchWords::narrow(const SearchWords &earlier) const
{
    return std::all_of(earlier.m_words.begin(), earlier.m_words.end(), [this](const Word &old) {
        return std::any_of(m_words.begin(), m_words.end(), [&old](const Word &word) {
            if (!old.number || word.text == old.text)
                return word.text.find(old.text) != std::string::npos;
            // A number within a longer word: only where that word itself closes it on both
            // sides ("x2m" holds a whole 2 wherever it occurs; "20" and "2m" do not).
            std::size_t end = 0;
            for (std::size_t at = find(old, word.text, 0, end); at != std::string::npos;
                 at = find(old, word.text, at + 1, end)) {
                if (at > 0 && end < word.text.size() && !isDecimalSeparator(word.text[at - 1])
                    && !isDecimalSeparator(word.text[end]))
                    return true;
            }
            return false;
        });
    });
}

} // namespace solbargo
