/*
 * Checks how the body of a reply becomes parameter values. The bytes are first decoded by the
 * declared character set in takeReplyBody; assignReplyOutputs then converts the elements of the
 * result array, in order, to the kinds of the outputs and leaves inputs alone. A lone element
 * serves all outputs, and a reply that fails to convert leaves the earlier values in place. A body
 * without a result goes whole to a stream output if there is one, and is an error for other
 * outputs.
 */
#include "server/wire/ReplyDecoding.h"

#include <gtest/gtest.h>

using namespace solbargo;

namespace {

// Builds the parameters from pairs of direction and type code. As the tests use them, direction 1
// is an input, 2 and 3 receive a result and 4 is the return value; code 26 takes text, 4 a
// boolean, 6 and 18 integers of 32 and 64 bits, 7 a double, 33 bytes and 37 JSON.
std::vector<TDSRestParameter> params(std::initializer_list<std::pair<int, int>> directionAndCode)
{
    std::vector<TDSRestParameter> list;
    int n = 0;
    for (const auto &[direction, code] : directionAndCode)
        list.push_back({QStringLiteral("p%1").arg(n++), direction, code, QStringLiteral("t"), {}});
    return list;
}

void assign(std::vector<TDSRestParameter> &p, const std::string &body)
{
    assignReplyOutputs(p, ReplyBody{json::JsonText(body), {}});
}

} // namespace

TEST(ReplyDecoding, OutputsTakeResultElementsInOrder)
{
    // GetPhoto: in name, out size, stream return.
    auto p = params({{1, 26}, {2, 18}, {4, 33}});
    // The largest signed 64-bit integer has more digits than a double can hold, so it must not
    // pass through one.
    assign(p, R"({"result":[9223372036854775807,[137,80,78,71]]})");
    EXPECT_EQ(p[1].Value, ParamValue(qint64(9223372036854775807)));
    EXPECT_EQ(p[2].Value, ParamValue(QByteArray("\x89PNG")));
    EXPECT_TRUE(p[0].isNull()) << "inputs are not outputs";
}

TEST(ReplyDecoding, ASingleElementFeedsEveryOutput)
{
    auto p = params({{1, 26}, {3, 6}, {4, 4}});
    assign(p, R"({"result":[1]})");
    EXPECT_EQ(p[1].Value, ParamValue(qint64(1)));
    EXPECT_EQ(p[2].Value, ParamValue(true));
}

TEST(ReplyDecoding, ElementsConvertToTheParameterKind)
{
    // For a boolean the number 1 is true and 2 gives false, and the words are read whatever their
    // capitals. An integer accepts 7.0 because it is whole; 1.5 is among the errors further down.
    const struct {
        int code;
        const char *element;
        ParamValue expected;
    } cases[] = {
        {26, R"("text")", QStringLiteral("text")},
        {26, "12.5", QStringLiteral("12.5")},
        {26, "-3", QStringLiteral("-3")},
        {26, "true", QStringLiteral("true")},
        {26, R"({"a":[1,"é"]})", QStringLiteral("{\"a\":[1,\"é\"]}")},
        {26, "[1,2]", QStringLiteral("[1,2]")},
        {26, "null", std::monostate()},
        {4, "true", true},
        {4, "1", true},
        {4, "2", false},
        {4, R"("False")", false},
        {4, R"("TRUE")", true},
        {6, "-2147483648", qint64(-2147483648LL)},
        {6, R"("42")", qint64(42)},
        {6, "true", qint64(1)},
        {6, "7.0", qint64(7)},
        {18, "-9223372036854775808", qint64(std::numeric_limits<qint64>::min())},
        {7, "0.1", 0.1},
        {7, R"("2.5")", 2.5},
        {7, "3", 3.0},
        {25, "false", 0.0},
        {33, "[]", QByteArray()},
    };
    for (const auto &tc : cases) {
        auto p = params({{4, tc.code}});
        assign(p, std::string(R"({"result":[)") + tc.element + "]}");
        EXPECT_EQ(p[0].Value, tc.expected) << "code " << tc.code << " element " << tc.element;
    }
}

TEST(ReplyDecoding, JsonValuesAreKeptAsTheyCame)
{
    auto p = params({{4, 37}});
    // An object or an array stays where it lies in the body, its text as sent.
    assign(p, R"({"result":[{"b":1, "a":[2,"x"]} ]})");
    // The space after the comma is still there: the view shows the body's own text, not a
    // rewritten one.
    EXPECT_EQ(std::get<json::JsonText>(p[0].Value).view(), R"({"b":1, "a":[2,"x"]})");
    assign(p, R"({"result":[ [1,{"c":null}] ],"cacheId":0})");
    EXPECT_EQ(std::get<json::JsonText>(p[0].Value).view(), R"([1,{"c":null}])");
    assign(p, R"({"result":[null]})");
    EXPECT_TRUE(std::get<std::shared_ptr<const json::Value>>(p[0].Value)->isNull());
    assign(p, R"({"result":["x"]})");
    EXPECT_EQ(std::get<std::shared_ptr<const json::Value>>(p[0].Value)->asString(), "x");
}

TEST(ReplyDecoding, ABytesArrayIsReadAsBytesAndStillFeedsOtherOutputs)
{
    // A stream out parameter and a text return value share the single element.
    auto p = params({{2, 33}, {4, 26}});
    assign(p, R"({"result":[[0, 255 ,7]],"cacheId":0})");
    // The length is given because the first byte is zero and would otherwise end the literal.
    EXPECT_EQ(p[0].Value, ParamValue(QByteArray("\x00\xff\x07", 3)));
    EXPECT_EQ(p[1].Value, ParamValue(QStringLiteral("[0,255,7]")));

    auto photo = params({{1, 26}, {2, 18}, {4, 33}});
    assign(photo, R"({"result":[0,[]]})");
    EXPECT_EQ(photo[2].Value, ParamValue(QByteArray()));
}

TEST(ReplyDecoding, BadElementsFailAndChangeNothing)
{
    // Several elements lie past a limit: 256 for a byte, 2147483648 for 32 bits,
    // 18446744073709551615 for signed 64 bits. "1,5" fails since the decimal sign is a point.
    const struct {
        int code;
        const char *element;
    } cases[] = {
        {33, "[0,256]"},   {33, "[-1]"}, {33, "[1.5]"},   {33, R"(["1"])"}, {33, "{}"},
        {6, "2147483648"}, {6, "1.5"},   {6, R"("x")"},   {6, "[1]"},       {18, "18446744073709551615"},
        {7, R"("1,5")"},   {7, "{}"},    {4, R"("yes")"}, {4, "[]"},
    };
    for (const auto &tc : cases) {
        auto p = params({{2, 26}, {4, tc.code}});
        p[0].Value = QStringLiteral("before");
        // The first element is good and would be stored if outputs were filled one by one; it must
        // be held back because the second one fails.
        EXPECT_THROW(assign(p, std::string(R"({"result":["after",)") + tc.element + "]}"), ReplyFormatError)
            << "code " << tc.code << " element " << tc.element;
        EXPECT_EQ(p[0].Value, ParamValue(QStringLiteral("before"))) << tc.element;
    }
}

TEST(ReplyDecoding, MalformedRepliesAreErrors)
{
    for (const char *body : {R"({"result":["a"]})" /* 1 element feeds all: fine */, R"({"result":["a","b"]})"}) {
        // Three outputs: a single element may serve them all, but two elements leave the third
        // without a value.
        auto p = params({{2, 26}, {2, 26}, {4, 26}});
        if (std::string(body).find("\"b\"") == std::string::npos)
            EXPECT_NO_THROW(assign(p, body));
        else
            EXPECT_THROW(assign(p, body), ReplyFormatError) << "shorter than the outputs";
    }
    for (const char *body :
         {"", "not json", R"({"result":)", R"({"other":[1]})", R"({"result":{"a":1}})", "[1]", R"({"result":"x"})"}) {
        auto p = params({{4, 26}});
        p[0].Value = QStringLiteral("previous");
        EXPECT_THROW(assign(p, body), ReplyFormatError) << body;
        EXPECT_EQ(p[0].Value, ParamValue(QStringLiteral("previous")));
    }
}

TEST(ReplyDecoding, ABareStreamGoesToTheFirstStreamOutput)
{
    auto p = params({{1, 26}, {2, 18}, {4, 33}});
    // Eight signature bytes and two zeros; without the length of 10 the string would stop before
    // the zeros.
    const std::string png("\x89PNG\r\n\x1a\n\0\0", 10);
    assign(p, png);
    EXPECT_EQ(p[2].Value, ParamValue(QByteArray(png.data(), qsizetype(png.size()))));
    // The size output stays null: a bare stream brings no value for it.
    EXPECT_TRUE(p[1].isNull());
}

TEST(ReplyDecoding, NoOutputsMeansNothingToRead)
{
    // With only an input there is nothing to fill, so a body that is no JSON at all is accepted.
    auto p = params({{1, 26}});
    EXPECT_NO_THROW(assign(p, "anything"));
}

TEST(ReplyDecoding, BodyIsDecodedWithTheDeclaredCharset)
{
    // The body \xC3\xA9\xE9 ends in a byte that is not valid UTF-8 there, so all three bytes are
    // read as ISO-8859-1 and become three characters. The byte \x80 is the euro sign in
    // windows-1252 but a control character in ISO-8859-1.
    const struct {
        const char *contentType;
        std::string body;
        std::string utf8;
    } cases[] = {
        {"application/json; charset=utf-8", "\"\xC3\xA9\"", "\"\xC3\xA9\""},
        {"text/json; charset=ISO-8859-1", "\"\xE9\"", "\"\xC3\xA9\""},
        {"text/html; charset=\"ISO-8859-1\"", "\"\xE9\"", "\"\xC3\xA9\""},
        {"text/plain; charset=windows-1252", "\"\x80\"", "\"\xE2\x82\xAC\""},
        // JSON that declares no character set is UTF-8 when it is valid UTF-8 ("é" stays "é"),
        // else ISO-8859-1; any other type that declares none stays ISO-8859-1.
        {"application/json", "\"\xC3\xA9\"", "\"\xC3\xA9\""},
        {"text/json", "\"\xC3\xA9\"", "\"\xC3\xA9\""},
        {"application/vnd.solbargo+json", "\"\xC3\xA9\"", "\"\xC3\xA9\""},
        {"application/json", "\"\xE9\"", "\"\xC3\xA9\""},
        {"application/json", "\"\xC3\xA9\xE9\"", "\"\xC3\x83\xC2\xA9\xC3\xA9\""},
        {"text/plain", "\"\xC3\xA9\"", "\"\xC3\x83\xC2\xA9\""},
        {"", "\"\xC3\xA9\"", "\"\xC3\x83\xC2\xA9\""},
    };
    for (const auto &tc : cases) {
        HttpResponse r;
        if (*tc.contentType)
            r.headers.append(qMakePair(QByteArray("Content-Type"), QByteArray(tc.contentType)));
        r.body = tc.body;
        const ReplyBody body = takeReplyBody(r);
        EXPECT_EQ(body.text(), tc.utf8) << tc.contentType;
        // The raw bytes stay as received beside the decoded text, since a bare stream must not be
        // converted.
        EXPECT_EQ(body.bytes(), tc.body) << tc.contentType;
    }
}

TEST(ReplyDecoding, AnErrorInASuccessReplyShowsTheServersText)
{
    auto p = params({{1, 26}, {4, 26}});
    p[1].Value = QStringLiteral("previous");
    try {
        assign(p, R"({"error":"Le compte CLT009 est bloqu\u00e9."})");
        FAIL() << "a reply without a result went through";
    } catch (const ReplyFormatError &e) {
        EXPECT_STREQ(e.what(), "Le serveur a signalé une erreur : Le compte CLT009 est bloqué.");
        EXPECT_FALSE(e.detail.isEmpty());
    }
    EXPECT_EQ(p[1].Value, ParamValue(QStringLiteral("previous")));
    // Not a string: its JSON text; a stream output still takes a bare body whole.
    EXPECT_THROW(assign(p, R"({"error":{"code": 7}})"), ReplyFormatError);
    try {
        assign(p, R"({"error":{"code": 7}})");
    } catch (const ReplyFormatError &e) {
        EXPECT_STREQ(e.what(), R"(Le serveur a signalé une erreur : {"code":7})");
    }
    // With a stream among the outputs the same kind of body is taken as data and raises no error.
    auto photo = params({{1, 26}, {2, 18}, {4, 33}});
    assign(photo, R"({"error":"x"})");
    EXPECT_EQ(photo[2].Value, ParamValue(QByteArray(R"({"error":"x"})")));
}

TEST(ReplyDecoding, AReplyThatCouldHoldMoreValuesThanItsMemoryAllowsIsNotParsed)
{
    // 1 MiB of memory for a reply allows 16,384 values; a flat array of 20,000 goes past it
    // before the parser indexes a single one of them.
    std::string flat = R"({"result":[[0)";
    for (int i = 1; i < 20'000; ++i)
        flat += ",0";
    flat += "]]}";
    auto p = params({{4, 37}});
    try {
        // 1,048,576 bytes at 64 a value make 16,384; twice the memory allows 32,768, enough for
        // the 20,000.
        assignReplyOutputs(p, ReplyBody{json::JsonText(flat), {}}, 1 << 20);
        FAIL() << "20,000 values went through a limit of 16,384";
    } catch (const ReplyTooLargeError &e) {
        EXPECT_STREQ(e.what(), "Réponse du serveur refusée : ses données occuperaient plus de 1 Mo de mémoire.");
        EXPECT_TRUE(e.detail.contains(QLatin1String("more than the 16384 it may hold"))) << e.detail.toStdString();
    }
    EXPECT_NO_THROW(assignReplyOutputs(p, ReplyBody{json::JsonText(flat), {}}, 2 << 20));
    // 20,000 digits, 19,999 commas and two brackets make 40,001 characters.
    EXPECT_EQ(std::get<json::JsonText>(p[0].Value).view().size(), 2 * 20'000 + 1) << "kept where it lies";
}

TEST(ReplyDecoding, ArraysAndObjectsConvertWithoutATreeOfValues)
{
    // A stream that shares the single element of the result with other outputs, and one sent
    // as the element of another position.
    auto shared = params({{2, 33}, {2, 26}, {4, 37}, {2, 6}});
    EXPECT_THROW(assign(shared, R"({"result":[[1,2,3]]})"), ReplyFormatError) << "an array is no integer";
    auto noInteger = params({{2, 33}, {2, 26}, {4, 37}});
    assign(noInteger, R"({"result":[[1, 2,3]]})");
    EXPECT_EQ(noInteger[0].Value, ParamValue(QByteArray("\x01\x02\x03")));
    EXPECT_EQ(noInteger[1].Value, ParamValue(QStringLiteral("[1,2,3]")));
    EXPECT_EQ(std::get<json::JsonText>(noInteger[2].Value).view(), "[1,2,3]");

    auto textFirst = params({{2, 26}, {4, 33}});
    assign(textFirst, R"({"result":[[7, 8]]})");
    EXPECT_EQ(textFirst[0].Value, ParamValue(QStringLiteral("[7,8]")));
    EXPECT_EQ(textFirst[1].Value, ParamValue(QByteArray("\x07\x08"))) << "read from where the array lies";
    auto text = params({{4, 26}});
    assign(text, R"({"result":[ {"a" : [1, "\u00e9"]} ]})");
    EXPECT_EQ(text[0].Value, ParamValue(QStringLiteral("{\"a\":[1,\"\\u00e9\"]}"))) << "its text without spaces";
    // The broken literal inside the nested array comes to light when the element is converted to
    // text, and it still ends in a ReplyFormatError.
    EXPECT_THROW(assign(text, R"({"result":[[1,tru]]})"), ReplyFormatError) << "found when it is read";
}
