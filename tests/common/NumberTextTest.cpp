/*
 * Checks how a double is written with at most 15 significant digits, in plain or exponent form,
 * with a point or a given separator.
 */
#include "common/NumberText.h"

#include <gtest/gtest.h>

using solbargo::generalNumberText;

TEST(GeneralNumberText, MatchesTheServerPlatformForm)
{
    // The form is chosen after rounding to 15 digits: 999999999999999.9 becomes 1E15, while
    // 123456789012345 stays plain. Among small values, 0.0001 is plain and 0.00001 becomes 1E-5.
    const struct {
        double value;
        const char *text;
    } cases[] = {
        {0.1 + 0.2, "0.3"},
        {1.0 / 3.0, "0.333333333333333"},
        {1e-4, "0.0001"},
        {1e-5, "1E-5"},
        {123456789012345.0, "123456789012345"},
        {1234567890123456.0, "1.23456789012346E15"},
        {1e15, "1E15"},
        {0.0, "0"},
        {-5.0, "-5"},
        {2.5, "2.5"},
        {-0.00012345, "-0.00012345"},
        {999999999999999.9, "1E15"},
        {1234.5, "1234.5"},
        {100.0, "100"},
        {2.5e-7, "2.5E-7"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(generalNumberText(c.value).toStdString(), c.text) << c.value;
}

TEST(GeneralNumberText, UsesTheGivenSeparator)
{
    EXPECT_EQ(generalNumberText(12.5, QLatin1Char(',')), QStringLiteral("12,5"));
    EXPECT_EQ(generalNumberText(1.5e-6, QLatin1Char(',')), QStringLiteral("1,5E-6"));
}
