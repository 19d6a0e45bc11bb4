/*
 * Checks the JSON parser and writer against each other: text is parsed to a Value, examined and
 * written again, or a number is written and parsed back. Bad text, a number out of range and too
 * deep nesting have to end in a JsonError.
 */
#include "server/json/JsonValue.h"

#include <gtest/gtest.h>

namespace json = solbargo::json;

TEST(Json, KeepsMemberOrderAndRoundTrips)
{
    const std::string text =
        R"({"z":1,"a":[true,false,null,-9223372036854775808,18446744073709551615,2.5],"m":{"":"\u00e9\r\n\"x\\"}})";
    const json::Value v = json::parse(text);
    ASSERT_TRUE(v.isObject());
    EXPECT_EQ(v.asObject()[0].first, "z");
    EXPECT_EQ(v.asObject()[1].first, "a");
    const auto &a = v.find("a")->asArray();
    EXPECT_EQ(a[3].asNumber().i, INT64_MIN);
    EXPECT_EQ(a[4].asNumber().u, UINT64_MAX);
    EXPECT_EQ(a[5].asNumber().d, 2.5);
    EXPECT_EQ(v.find("m")->find("")->asString(), "\xC3\xA9\r\n\"x\\");
    EXPECT_EQ(json::write(v),
              R"({"z":1,"a":[true,false,null,-9223372036854775808,18446744073709551615,2.5],"m":{"":"é\r\n\"x\\"}})");
}

TEST(Json, DoublesReadBackAsWritten)
{
    // Whole doubles too large for a 64-bit integer included: written as plain digits, they
    // would not read back.
    for (const double d : {2.5, -0.0, 5.0, 1e-300, 939123456789012345678.0, -1.8446744073709552e19, 1e300}) {
        const json::Value back = json::parse(json::write(json::Value(json::Number::fromDouble(d))));
        EXPECT_EQ(back.asNumber().toDouble(), d) << json::write(json::Value(json::Number::fromDouble(d)));
    }
}

TEST(Json, TopLevelScalars)
{
    EXPECT_EQ(json::parse("42").asNumber().i, 42);
    EXPECT_EQ(json::parse(" \"x\" ").asString(), "x");
    EXPECT_TRUE(json::parse("null").isNull());
    EXPECT_TRUE(json::parse("true").asBool());
}

TEST(Json, RejectsMalformedText)
{
    // The byte \xff is never valid in UTF-8, and 1e999999 is beyond the range of a double.
    for (const char *bad : {"", "{", "{\"a\":}", "[1,]", "{} x", "[1] [2]", "nul", "\"\\x\"", "{\"a\" 1}", "[\"\xff\"]",
                            "01", "[1e999999]"}) {
        EXPECT_THROW(json::parse(bad), json::JsonError) << bad;
    }
}

TEST(Json, RefusesDeepNesting)
{
    std::string deep(1000, '[');
    deep += std::string(1000, ']');
    EXPECT_THROW(json::parse(deep, 256), json::JsonError);
    std::string fine(100, '[');
    fine += std::string(100, ']');
    EXPECT_NO_THROW(json::parse(fine, 256));
}
