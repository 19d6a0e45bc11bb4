#include "common/AmountText.h"

#include <gtest/gtest.h>

#include <QRandomGenerator>

#include <cmath>
#include <limits>

using solbargo::amountText;
using solbargo::AmountTextError;
using solbargo::amountValue;

namespace {

const QLocale French(QLocale::French, QLocale::France);
const QLocale English(QLocale::English, QLocale::UnitedStates);

} // namespace

TEST(AmountText, FixedTwoDecimalsEightSignificantDigits)
{
    const struct {
        double value;
        const char *french;
        const char *english;
    } cases[] = {
        {12.5, "12,50", "12.50"},
        {13.5, "13,50", "13.50"},
        {0, "0,00", "0.00"},
        {-0.0, "0,00", "0.00"},
        {20, "20,00", "20.00"},
        {1234567.891, "1234567,90", "1234567.90"},
        {12345678.91, "12345679,00", "12345679.00"},
        {99999999.4, "99999999,00", "99999999.00"},
        {123456789, "1,2345679E8", "1.2345679E8"},
        {99999999.5, "1E8", "1E8"},
        {1e12, "1E12", "1E12"},
        {-123456789, "-1,2345679E8", "-1.2345679E8"},
        {-7.125, "-7,13", "-7.13"},
        {1.125, "1,13", "1.13"}, // a half exactly: away from zero
        // Just below a half as binary numbers, a half as people write them: up.
        {0.285, "0,29", "0.29"},
        {0.005, "0,01", "0.01"},
        {0.0049, "0,00", "0.00"},
        {-0.001, "0,00", "0.00"},
        {0.1 + 0.2, "0,30", "0.30"},
        {9.995, "10,00", "10.00"}, // 9.99499999... in binary
        {99.995, "100,00", "100.00"}, // 99.9950000000000045...
        {0.004999999999999, "0,00", "0.00"}, // below a half within 15 digits: down
        {10 * 1.35, "13,50", "13.50"},
        {std::numeric_limits<double>::quiet_NaN(), "NAN", "NAN"},
        {HUGE_VAL, "INF", "INF"},
        {-HUGE_VAL, "-INF", "-INF"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(amountText(c.value, French).toStdString(), c.french) << c.value;
        EXPECT_EQ(amountText(c.value, English).toStdString(), c.english) << c.value;
    }
}

// Prices by the coefficient rule as the demo catalogue makes them for rbs-achats (purchase
// price x 1.35; every purchase price of the catalogue whose product was a cent low: 0.7, 1.7,
// 2.3, 5.1 and 6.1), and totals of such prices: each rounded as a person computes it.
TEST(AmountText, ProductsOfDecimalsRoundAsWrittenNotAsStored)
{
    const struct {
        double value;
        const char *french;
    } cases[] = {
        {0.7 * 1.35, "0,95"}, // CAB0200: 0.945, stored 0.94499999999999995
        {5.1 * 1.35, "6,89"}, // AUD0040: 6.885
        {1.7 * 1.35, "2,30"}, // CAB0340: 2.295
        {2.3 * 1.35, "3,11"}, // CAB0100: 3.105
        {6.1 * 1.35, "8,24"}, // CAB0180: 8.235
        {10 * 1.35, "13,50"},     {0.95 * 3, "2,85"}, // a line total: 2.8499999999999996
        {1.15 + 165.0, "166,15"}, // a basket total
        {0.1 * 3, "0,30"},        {2.675, "2,68"},    {1.005, "1,01"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(amountText(c.value, French).toStdString(), c.french) << c.value;
}

TEST(AmountText, NoDigitGrouping)
{
    const QLocale german(QLocale::German, QLocale::Germany);
    EXPECT_EQ(amountText(1234567.5, german), QStringLiteral("1234567,50"));
}

TEST(AmountText, EveryWrittenTextReadsBackToTheValueItShows)
{
    QRandomGenerator random(20240611);
    QList<double> values = {12.5, 0.005, 1.125, 99999999.5, 123456789, 1234567.891, -3.335, 1e-9, 7e20};
    for (int i = 0; i < 20000; ++i) {
        const double magnitude = std::pow(10.0, random.bounded(14.0) - 3);
        values << (random.bounded(2) ? magnitude : -magnitude) * random.generateDouble();
    }
    for (const QLocale &locale : {French, English}) {
        for (const double value : values) {
            const QString text = amountText(value, locale);
            const double back = amountValue(text, locale);
            ASSERT_EQ(amountText(back, locale), text) << value;
            if (!text.contains(u'E')) {
                // Off by at most half a unit of the last digit written.
                ASSERT_LE(std::fabs(back - value), 0.005 + std::fabs(value) * 5e-8) << text.toStdString();
            }
        }
    }
}

TEST(AmountText, ReadsNumbersOfTheLocaleOnly)
{
    const struct {
        const char *text;
        double value;
    } accepted[] = {{"12,50", 12.5}, {"-7,13", -7.13}, {"1,2345679E8", 123456790}, {"0,00", 0}, {"3", 3}};
    for (const auto &c : accepted)
        EXPECT_EQ(amountValue(QString::fromUtf8(c.text), French), c.value) << c.text;
    EXPECT_TRUE(std::isnan(amountValue(u"NAN", French)));
    EXPECT_EQ(amountValue(u"-INF", French), -HUGE_VAL);

    for (const char *text : {"12.50", "", " 12,50", "12,50 €", "1 234,00", "E5", "1E", "-", ",", "1,2E+8", "abc"})
        EXPECT_THROW(amountValue(QString::fromUtf8(text), French), AmountTextError) << text;
    EXPECT_THROW(amountValue(u"12,50", English), AmountTextError);
    try {
        amountValue(u"x1", French);
    } catch (const AmountTextError &error) {
        EXPECT_STREQ(error.what(), "'x1' n'est pas une valeur à virgule flottante correcte");
    }
}
