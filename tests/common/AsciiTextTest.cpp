/*
 * Checks three text helpers: an upper-casing that changes a to z alone, an equality decided by
 * both whole texts, and a wipe that empties one QString. The case texts are decoded from UTF-8, so
 * letters outside ASCII reach the upper-casing as real characters.
 */
#include "common/AsciiText.h"

#include <gtest/gtest.h>

using namespace solbargo;

TEST(AsciiText, UpperCasesOnlyTheLettersAToZ)
{
    const struct {
        const char *text;
        const char *upper;
    } cases[] = {
        {"abcxyz", "ABCXYZ"}, {"MiXeD 09_-", "MIXED 09_-"},
        {"éàçœ", "éàçœ"},     {"straße", "STRAßE"},
        {"ﬁ", "ﬁ"},           {"", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(asciiUpperCase(QString::fromUtf8(c.text)), QString::fromUtf8(c.upper)) << c.text;
}

TEST(AsciiText, ComparesWholeTexts)
{
    const struct {
        QString a;
        QString b;
        bool equal;
    } cases[] = {
        {u"SECRET"_qs, u"SECRET"_qs, true},
        {QString(), u""_qs, true},
        {u"SECRET"_qs, u"SECRET1"_qs, false},
        {u"SECRET"_qs, u"SECRE"_qs, false},
        {u"xECRET"_qs, u"SECRET"_qs, false},
        {u"SECREx"_qs, u"SECRET"_qs, false},
        {u""_qs, u"A"_qs, false},
        {u"A"_qs + QChar(0), u"A"_qs, false}, // a longer text is never equal, whatever it ends with
        {u"É"_qs, u"é"_qs, false},
    };
    // Both orders are tried, so a loop bounded by one argument's length would show: SECRET against
    // SECRE and SECRE against SECRET must both be unequal.
    for (const auto &c : cases) {
        EXPECT_EQ(constantTimeEquals(c.a, c.b), c.equal) << c.a.toStdString() << " / " << c.b.toStdString();
        EXPECT_EQ(constantTimeEquals(c.b, c.a), c.equal) << c.b.toStdString() << " / " << c.a.toStdString();
    }
}

TEST(AsciiText, WipeEmptiesTheTextAndSparesOtherHolders)
{
    QString own = QStringLiteral("hunter2").toUpper(); // a buffer of its own
    wipeText(own);
    EXPECT_TRUE(own.isEmpty());

    QString shared = QStringLiteral("hunter2").toUpper();
    // Copies of a QString share one buffer until one of them is changed, so the wipe of shared
    // must not reach the characters that otherHolder still shows.
    const QString otherHolder = shared;
    wipeText(shared);
    EXPECT_TRUE(shared.isEmpty());
    EXPECT_EQ(otherHolder, QStringLiteral("HUNTER2"));
}
