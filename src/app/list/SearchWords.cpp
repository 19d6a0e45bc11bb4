#include "app/list/SearchWords.h"

#include <QString>

#include <algorithm>
#include <array>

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
        if (i > start) {
            Word word;
            word.text = foldForSearch(typed.mid(start, i - start));
            word.number = isNumber(word.text);
            word.fraction = word.number && word.text.find_first_of(",.") != std::string::npos;
            if (!m_typed.empty())
                m_typed += ' ';
            m_typed += word.text;
            m_words.push_back(std::move(word));
        }
        start = i + 1;
    }
}

// Where the word occurs in the text at or after `from`, a number only as a whole one; npos
// when it does not. `end` is where the occurrence stops, after any zeros that lengthen it.
std::size_t SearchWords::find(const Word &word, std::string_view text, std::size_t from, std::size_t &end)
{
    for (std::size_t at = text.find(word.text, from); at != std::string_view::npos; at = text.find(word.text, at + 1)) {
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
               || (word.number && trimmed(reference).starts_with(word.text));
    });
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

bool SearchWords::isReference(std::string_view reference) const
{
    return !m_typed.empty() && trimmed(reference) == m_typed;
}

bool SearchWords::startReference(std::string_view reference) const
{
    const std::string_view bare = trimmed(reference);
    return std::any_of(m_words.begin(), m_words.end(),
                       [bare](const Word &word) { return bare.starts_with(word.text); });
}

bool SearchWords::wholeWordsOf(std::string_view designation) const
{
    return std::all_of(m_words.begin(), m_words.end(), [designation](const Word &word) {
        const bool opensWord = isWordByte(word.text.front());
        const bool closesWord = isWordByte(word.text.back());
        std::size_t end = 0;
        for (std::size_t at = find(word, designation, 0, end); at != std::string_view::npos;
             at = find(word, designation, at + 1, end)) {
            const bool startsClear = at == 0 || !opensWord || !isWordByte(designation[at - 1]);
            const bool endsClear = end == designation.size() || !closesWord || !isWordByte(designation[end]);
            if (startsClear && endsClear)
                return true;
        }
        return false;
    });
}

} // namespace solbargo
