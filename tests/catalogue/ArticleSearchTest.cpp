/*
 * Pins down the two steps of the article search: the typed text becomes a key, and a text matches
 * when its lower-cased form contains that key. Tables hold the chosen cases, and a sweep then
 * compares the matcher with QString's own toLower() and contains(). The matcher lowers the text
 * but not the key, so a caller has to pass the typed text through searchKey first.
 */
#include "ArticleSearch.h"

#include <gtest/gtest.h>

using namespace solbargo;

TEST(ArticleSearch, KeyIsTrimmedAndLowerCased)
{
    const struct {
        const char *typed;
        const char *key;
    } cases[] = {
        {"RJ45", "rj45"}, {"  Câble \t", "câble"}, {"ÉTÉ", "été"}, {"   ", ""}, {"", ""}, {"a  b", "a  b"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(searchKey(QString::fromUtf8(c.typed)), QString::fromUtf8(c.key)) << c.typed;
}

TEST(ArticleSearch, TextContainsTheKeyInSmallLetters)
{
    // "abcabd" with "abd" makes the matcher start again: the match begun at index 0 fails on its
    // third character, and the real one begins at index 3.
    const struct {
        const char *text;
        const char *typed;
        bool found;
    } cases[] = {
        {"Câble réseau RJ45", "rj45", true},
        {"Câble réseau RJ45", "RJ45", true},
        {"Câble réseau RJ45", "CÂBLE", true},   // accented capitals lower-case too
        {"CÂBLE RÉSEAU", "câble", true},
        {"Câble réseau", "cable", false},       // accents are not folded
        {"Cable reseau", "câble", false},
        {"Stock: 12", "stock: 1", true},
        {"P.U: 12,50 €", "12,5", true},
        {"P.U: 12,50 €", "€", true},
        {"[ FT ]", "[ ft ]", true},
        {"abc", "abcd", false},
        {"", "a", false},
        {"anything", "", true},
        {"ΣΙΓΜΑ", "σιγμα", true},              // beyond the first 256 characters
        {"ΣΙΓΜΑ", "ς", false},                 // lowered, not case-folded
        {"İstanbul", "i̇stanbul", true},        // one capital becomes two small characters
        {"Straße", "STRASSE", false},
        {"x😀y", "😀y", true},
        {"abcabd", "abd", true},
    };
    for (const auto &c : cases) {
        const QString text = QString::fromUtf8(c.text);
        const QString key = searchKey(QString::fromUtf8(c.typed));
        EXPECT_EQ(containsSearchKey(text, key), c.found) << c.text << " / " << c.typed;
        // The same answer as lowering the whole text, which is what the rule says.
        EXPECT_EQ(containsSearchKey(text, key), text.toLower().contains(key)) << c.text << " / " << c.typed;
    }
}

TEST(ArticleSearch, AgreesWithLoweringTheWholeTextForEveryCharacter)
{
    // Each character of the 16-bit range, capital or not, between two letters.
    for (char32_t c = 0; c < 0x10000; ++c) {
        // A surrogate is half of a pair and no character by itself, so 2048 of the 65536 values
        // are left out.
        if (QChar::isSurrogate(c))
            continue;
        const QString text = QStringLiteral("x") + QChar(char16_t(c)) + QStringLiteral("y");
        const QString lowered = text.toLower();
        ASSERT_TRUE(containsSearchKey(text, lowered)) << int(c);
        // Cutting by the lowered size keeps the whole middle when lowering lengthens it: "xİy"
        // lowers to four units, and mid(1, 2) takes both middle ones.
        ASSERT_TRUE(containsSearchKey(text, lowered.mid(1, lowered.size() - 2))) << int(c);
        const QString upper = QString(QChar(char16_t(c))).toUpper();
        // An upper-cased key is not lowered for the caller: for 'a' the key "A" is not found in
        // "xay", while for '7', which has no case, it is.
        ASSERT_EQ(containsSearchKey(text, upper), lowered.contains(upper)) << int(c);
    }
}
