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
        if (i > start)
            m_words.push_back(foldForSearch(typed.mid(start, i - start)));
        start = i + 1;
    }
}

bool SearchWords::foundIn(std::string_view folded) const
{
    return std::all_of(m_words.begin(), m_words.end(),
                       [folded](const std::string &word) { return folded.find(word) != std::string_view::npos; });
}

bool SearchWords::narrow(const SearchWords &earlier) const
{
    return std::all_of(earlier.m_words.begin(), earlier.m_words.end(), [this](const std::string &old) {
        return std::any_of(m_words.begin(), m_words.end(),
                           [&old](const std::string &word) { return word.find(old) != std::string::npos; });
    });
}

} // namespace solbargo
