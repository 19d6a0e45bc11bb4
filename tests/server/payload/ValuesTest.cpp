/*
 * Checks the payload value conversions on their own, without a stream: type names, decimals, dates
 * and GUIDs as text, text encodings, and the byte forms of numbers. Many checks go both ways, so
 * that a value written out must read back the same, and others feed input that must be turned
 * down. The tests share no state and can run in any order.
 */
#include "server/payload/CellText.h"
#include "server/payload/CodePage.h"
#include "server/payload/DataType.h"
#include "server/payload/Decimal.h"
#include "server/payload/NumberBytes.h"
#include "server/payload/Utf.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <string_view>

using namespace solbargo::payload;

TEST(DataType, NamesAndOrdinals)
{
    // Pins a few ordinals, so that a type inserted before them is noticed.
    EXPECT_EQ(static_cast<int>(DataType::dtDouble), 11);
    EXPECT_EQ(static_cast<int>(DataType::dtGUID), 39);
    EXPECT_EQ(static_cast<int>(DataType::dtObject), 40);
    // Walks the ordinals from 0 without gaps, so each one below kDataTypeCount needs a name of its
    // own.
    for (int i = 0; i < kDataTypeCount; ++i) {
        const auto type = static_cast<DataType>(i);
        EXPECT_EQ(dataTypeFromName(dataTypeName(type)), type);
    }
    EXPECT_EQ(dataTypeName(DataType::dtWideHMemo), "dtWideHMemo");
    // Names are matched with their case.
    EXPECT_FALSE(dataTypeFromName("dtdouble"));
}

TEST(Decimal, ShortestExactText)
{
    // units is the value times ten to the power of scale: 1234567800 at scale 4 is 123456.78.
    const struct {
        std::int64_t units;
        int scale;
        const char *text;
    } cases[] = {{1234567800, 4, "123456.78"},
                 {98510000, 4, "9851"},
                 {-5000, 4, "-0.5"},
                 {0, 4, "0"},
                 {INT64_MIN, 4, "-922337203685477.5808"},
                 {7, 6, "0.000007"},
                 {-120, 0, "-120"}};
    for (const auto &c : cases) {
        const Decimal d = Decimal::fromScaled(c.units, c.scale);
        EXPECT_EQ(d.toString(), c.text);
        // The text "9851" no longer shows that four decimals were stored, so the parsed value is
        // compared with the trimmed one.
        EXPECT_EQ(Decimal::parse(c.text), d.trimmed()) << c.text;
        EXPECT_EQ(d.toScaled(c.scale), c.units) << c.text;
    }
    EXPECT_DOUBLE_EQ(Decimal::parse("123456.78")->toDouble(), 123456.78);
    // The nearest double, bit for bit, with few digits and with more than a double holds.
    for (const char *text : {"0.1", "-0.3", "12.34", "0.945", "999999999999999", "0.000000000000000000001",
                             "1234567890.12345", "1234567890.123456", "0.0000000000000000000001", "-0.00",
                             "9007199254740993", "123456789012345678901234567890.5"}) {
        // The sign is cut off here and put back below, except for zero, so "-0.00" is expected to
        // give plain 0.
        const std::string_view digits(text[0] == '-' ? text + 1 : text);
        double expected = 0;
        std::from_chars(digits.data(), digits.data() + digits.size(), expected);
        // 9007199254740993 is 2^53 + 1, midway between the doubles ending in 992 and 994; the tie
        // goes to the even one, 992.
        const double got = Decimal::parse(text)->toDouble();
        EXPECT_EQ(got, text[0] == '-' && expected != 0 ? -expected : expected) << text;
        // -0.0 equals 0.0, so only the sign bit can show a negative zero.
        EXPECT_FALSE(std::signbit(got) && got == 0) << text;
    }
    EXPECT_EQ(Decimal::parse("-0.00")->toString(), "0");
    EXPECT_EQ(Decimal::parse(".5")->toString(), "0.5");
    // A digit must follow the point, though none need come before it (".5" above).
    for (const char *bad : {"", "-", "1.", "1e5", "1,5", "--1", "12a", "1.2.3"})
        EXPECT_FALSE(Decimal::parse(bad)) << bad;
    EXPECT_FALSE(Decimal::parse(std::string(65, '9')));
    EXPECT_FALSE(Decimal::parse("922337203685477.5808")->toScaled(4)); // one past INT64_MAX
    // Five decimals do not fit scale 4, and the value is refused instead of rounded.
    EXPECT_FALSE(Decimal::parse("0.00001")->toScaled(4));
}

TEST(CellText, DatesTimesAndGuids)
{
    // Dates count days, with 0001-01-01 as day 1.
    EXPECT_EQ(formatDate(Date{1}), "0001-01-01");
    EXPECT_EQ(formatDate(Date{693594}), "1899-12-30");
    EXPECT_EQ(formatDate(Date{738945}), "2024-02-29");
    EXPECT_EQ(formatTime(Time{86399999}), "23:59:59.999");
    // A DateTime is that day count in milliseconds: 62712489600000 / 86400000 is day 725839. In
    // the next line the half day gives 12:00.
    EXPECT_EQ(formatDateTime(DateTime{62712489600000.0}), "1988-04-12T00:00:00.000");
    EXPECT_EQ(formatDateTime(DateTime{693594.5 * kMsPerDay}), "1899-12-30T12:00:00.000");
    EXPECT_EQ(formatDateTimeStamp({2001, 2, 3, 4, 5, 6, 7}), "2001-02-03T04:05:06.007");
    // The days sit at edges: 59 and 60 are February 28 and March 1 of year 1, 365 and 366 its last
    // day and the next, 730120 is 2000-01-01 and 3652059 is 9999-12-31.
    for (std::int32_t day : {1, 59, 60, 61, 365, 366, 693594, 730119, 730120, 738945, 3652059}) {
        EXPECT_EQ(parseDate(formatDate(Date{day}))->day, day) << day;
    }
    // 3723000 is 1 h 2 min 3 s in milliseconds. A space does as well as the T.
    EXPECT_EQ(parseDateTime("1988-04-12 01:02:03")->ms, 62712489600000.0 + 3723000);
    EXPECT_EQ(parseDateTime("1988-04-12")->ms, 62712489600000.0);
    EXPECT_EQ(parseDateTimeStamp("2001-02-03T04:05:06.007"), (DateTimeStamp{2001, 2, 3, 4, 5, 6, 7}));
    for (const char *bad :
         {"2023-02-29", "2024-13-01", "0000-01-01", "2024-1-01", "24:00:00", "12:60:00", "12:00:00.5"}) {
        // Both parsers get each text, so a bad date must not pass as a time either.
        EXPECT_FALSE(parseDate(bad) || parseTime(bad)) << bad;
    }
    // Lower-case hex digits are read, but formatGuid writes upper case.
    const auto g = parseGuid("{632fd690-23DE-4F16-BFB2-7C48C785E60B}");
    ASSERT_TRUE(g);
    EXPECT_EQ(g->bytes[0], 0x90); // Data1 little-endian
    EXPECT_EQ(formatGuid(*g), "{632FD690-23DE-4F16-BFB2-7C48C785E60B}");
    for (const char *bad : {"632FD690-23DE-4F16-BFB2-7C48C785E60B", "{632FD690-23DE-4F16-BFB2-7C48C785E60G}",
                            "{632FD690_23DE-4F16-BFB2-7C48C785E60B}"})
        EXPECT_FALSE(parseGuid(bad)) << bad;
}

TEST(CodePage, DecodesAndEncodesEightBitText)
{
    // 0x81 has no character assigned in Windows-1252 and passes through as U+0081, which lets the
    // full round trip below succeed.
    EXPECT_EQ(decodeToUtf8("\x80\x81\x9F\xE9", CodePage::Windows1252), "\u20AC\u0081\u0178\u00E9");
    EXPECT_EQ(decodeToUtf16("\x80\xE9", CodePage::Windows1252), u"\u20AC\u00E9");
    EXPECT_EQ(decodeToUtf8("\x80\xE9", CodePage::Latin1), "\u0080\u00E9");
    // A byte that is not valid UTF-8 becomes U+FFFD and does not make the decoding fail.
    EXPECT_EQ(decodeToUtf8("caf\xC3\xA9 \xFF", CodePage::Utf8), "caf\u00E9 \uFFFD");
    // Every Windows-1252 byte maps to a character and back.
    std::string all;
    for (int b = 0; b < 256; ++b)
        all.push_back(static_cast<char>(b));
    EXPECT_EQ(encodeFromUtf8(decodeToUtf8(all, CodePage::Windows1252), CodePage::Windows1252), all);
    EXPECT_EQ(encodeFromUtf8(decodeToUtf8(all, CodePage::Latin1), CodePage::Latin1), all);
    EXPECT_FALSE(encodeFromUtf8("\u0100", CodePage::Windows1252));
    EXPECT_FALSE(encodeFromUtf8("\u0080", CodePage::Windows1252)); // 0x80 is the euro sign there
    EXPECT_EQ(codePageFromName("CP1252"), CodePage::Windows1252);
    EXPECT_EQ(codePageFromName("latin1"), CodePage::Latin1);
    EXPECT_EQ(codePageFromName("UTF8"), CodePage::Utf8);
    EXPECT_FALSE(codePageFromName("ebcdic"));
}

TEST(Utf, ConvertsAndReplacesIllFormedInput)
{
    EXPECT_EQ(utf16ToUtf8(u"a\u00E9\u20AC\U0001F600"), "a\u00E9\u20AC\U0001F600");
    EXPECT_EQ(utf8ToUtf16("a\u00E9\u20AC\U0001F600"), u"a\u00E9\u20AC\U0001F600");
    EXPECT_EQ(utf16ToUtf8(std::u16string(1, u'\xD800') + u"x"), "\uFFFDx");
    // Each byte of an ill-formed sequence gives its own U+FFFD: two for the overlong C0 AF, three
    // for a surrogate, four for a value past U+10FFFF, two for a cut-off sequence.
    EXPECT_EQ(utf8ToUtf16("\xC0\xAF|\xED\xA0\x80|\xF4\x90\x80\x80|\xE2\x82"),
              u"\uFFFD\uFFFD|\uFFFD\uFFFD\uFFFD|\uFFFD\uFFFD\uFFFD\uFFFD|\uFFFD\uFFFD");

    std::u16string buffer = u"kept:";
    appendUtf16(buffer, "\U0001F600\u00E9\xFF");
    EXPECT_EQ(buffer, u"kept:\U0001F600\u00E9\uFFFD") << "appended after what the buffer held, cut to its length";
}

TEST(NumberBytes, ExtendedPrecisionBothWays)
{
    for (double v : {0.0, -0.0, 1.0, -2.75, 1e300, 5e-324, std::numeric_limits<double>::infinity(), 123456.789}) {
        unsigned char b[10];
        doubleToExtended(v, b);
        const double back = extendedToDouble(b);
        EXPECT_EQ(back, v);
        // 0.0 and -0.0 compare equal, so the sign is checked apart.
        EXPECT_EQ(std::signbit(back), std::signbit(v));
    }
    // A fixed pattern tests the reader alone; the round trip would also pass if both directions
    // shared one mistake.
    const unsigned char one[10] = {0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x3F};
    EXPECT_EQ(extendedToDouble(one), 1.0);
    unsigned char nan[10];
    doubleToExtended(std::nan(""), nan);
    EXPECT_TRUE(std::isnan(extendedToDouble(nan)));
}

TEST(NumberBytes, PackedDecimals)
{
    const std::string stored("\x05\x82\x12\x34\x50", 5); // 5 digits, negative, scale 2
    EXPECT_EQ(bcdFault(stored), "");
    EXPECT_EQ(bcdToDecimal(stored).toString(), "-123.45");
    // The second argument is the number of digits to store. Two digits go in a byte, so an odd
    // count leaves a zero half byte at the end.
    EXPECT_EQ(decimalToBcd(*Decimal::parse("-123.45"), 5), stored);
    // The explicit length keeps the zero bytes, which would otherwise end the literal.
    EXPECT_EQ(decimalToBcd(*Decimal::parse("0"), 1), std::string("\x01\x00\x00", 3));
    EXPECT_FALSE(decimalToBcd(*Decimal::parse("123456"), 5));
    EXPECT_EQ(bcdFault("\x01"), "BCD value shorter than 2 bytes");
    // Five digits need three bytes after the two leading ones, five in all.
    EXPECT_EQ(bcdFault(std::string("\x05\x00\x12\x34", 4)), "BCD value of 5 digits in 4 bytes");
    EXPECT_EQ(bcdFault(std::string("\x01\x40\x10", 3)), "BCD value with the special flag");
}
