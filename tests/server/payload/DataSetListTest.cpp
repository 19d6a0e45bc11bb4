/*
 * Checks how lists of named datasets travel in replies and how a payload of unknown form is
 * recognised. writeDataSetList gives the reflected form, writeDataSetListPlain the simple object,
 * and olderForm rewrites the first into the older reflection; readDataSetList has to read all
 * three alike. Further cases feed it broken lists and compare the messages. The last two tests
 * give decodePayload raw bytes, first in each form it knows and then in forms it must refuse,
 * including text too costly to parse.
 */
#include "server/payload/DataSetList.h"
#include "EveryTypeDataSet.h"
#include "Fixtures.h"
#include "server/payload/Base64.h"
#include "server/payload/BinaryStorage.h"
#include "server/payload/DataSetBuilder.h"
#include "server/payload/PayloadDetect.h"
#include "server/payload/PayloadError.h"
#include "server/payload/Utf.h"
#include "server/payload/Zlib.h"

#include "tests/support/ErrorText.h"

#include <gtest/gtest.h>

using namespace solbargo;
using namespace solbargo::payload;
using namespace solbargo::payload::test;

using solbargo::testing::errorOf;

namespace {

// Needs the real sample files, so a test calls it only after SKIP_WITHOUT_REAL_SAMPLES(). One name
// has a letter outside ASCII, which makes its UTF-8 and UTF-16 lengths differ and so tests the
// length handling in olderForm.
TFDJSONDataSets sampleList()
{
    std::vector<DataSet> list;
    list.push_back(everyTypeDataSet("Articles"));
    list.push_back(readBinaryStorage(fixture("orders.FDS"), ""));
    list.push_back(readBinaryStorage(fixture("worktypes_v15.fds"), "Work types \u00e9"));
    return TFDJSONDataSets(std::move(list));
}

// The older reflection form: each string kept in a TStringBuilder whose buffer runs past
// its FLength (in UTF-16 units), with the XE5 type names.
json::Value olderForm(const json::Value &newer)
{
    // Walks the whole tree and builds a copy. Arrays keep their order, which is the order of the
    // datasets, and plain values come back as they are.
    if (newer.isArray()) {
        json::Array out;
        for (const auto &v : newer.asArray())
            out.push_back(olderForm(v));
        return out;
    }
    if (!newer.isObject())
        return newer;
    const json::Value *type = newer.find("type");
    // Objects without a "type" are allowed and are copied member by member further down.
    if (type != nullptr && type->asString() == "System.JSON.TJSONString") {
        const std::string text = newer.find("fields")->find("FValue")->asString();
        // The length counts UTF-16 units, not bytes: "Work types é" gives 12, although it takes 13
        // bytes in UTF-8. A reader that ignored FLength would take the garbage into the name or
        // the Base64 text.
        json::Object buffer{{"type", "System.SysUtils.TStringBuilder"},
                            {"id", 99},
                            {"fields", json::Object{{"FData", text + "garbage past FLength"},
                                                    {"FLength", static_cast<std::int64_t>(utf8ToUtf16(text).size())},
                                                    {"FMaxCapacity", std::int64_t{2147483647}}}}};
        return json::Object{{"type", "Data.DBXJSON.TJSONString"},
                            {"id", newer.find("id")->asNumber().i},
                            {"fields", json::Object{{"FStrBuffer", std::move(buffer)}, {"FOwned", true}}}};
    }
    // Other objects keep their members in order, and only strings nested somewhere inside them
    // change form.
    json::Object out;
    for (const auto &[k, v] : newer.asObject())
        out.emplace_back(k, olderForm(v));
    return out;
}

} // namespace

TEST(DataSetList, AllThreeShapesReadBackInOrder)
{
    SKIP_WITHOUT_REAL_SAMPLES();
    const TFDJSONDataSets list = sampleList();
    const json::Value newer = writeDataSetList(list);
    const json::Value plain = writeDataSetListPlain(list);
    for (const json::Value &shape : {newer, plain, olderForm(newer)}) {
        // Through JSON text, as a reply carries it: the line breaks travel as \r\n.
        const std::string text = json::write(shape);
        // Makes sure the Base64 text really holds line breaks, so that reading it back below
        // proves they are skipped. The literal looks for the escaped form, backslash and letter,
        // as JSON text has it.
        EXPECT_NE(text.find("\\r\\n"), std::string::npos);
        const TFDJSONDataSets read = readDataSetList(json::parse(text));
        ASSERT_EQ(read.count(), 3);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(read.name(i), list.name(i));
            EXPECT_EQ(read.dataSet(i), list.dataSet(i)) << i;
        }
    }
    // A null in place of a list means no datasets and is not an error.
    EXPECT_EQ(readDataSetList(json::Value()).count(), 0);
    // Valid positions run from 0 to 2; one past the end and a negative one both throw.
    EXPECT_THROW(list.dataSet(3), std::out_of_range);
    EXPECT_THROW(list.dataSet(-1), std::out_of_range);
}

TEST(DataSetList, TheNewerFormIsWhatAServerWrites)
{
    DataSetBuilder b("A");
    b.addColumn("x", DataType::dtInt32).addRow({std::int64_t{1}});
    const json::Value v = writeDataSetList(TFDJSONDataSets({b.build()}));
    EXPECT_EQ(v.find("type")->asString(), "Data.FireDACJSONReflect.TFDJSONDataSets");
    // Follows the path a reader takes: fields, FDataSets, fields, FMembers, then one pair for each
    // dataset, with the name in FJsonString and the Base64 text in FJsonValue.
    const json::Value &pair = v.find("fields")->find("FDataSets")->find("fields")->find("FMembers")->asArray().at(0);
    EXPECT_EQ(json::write(*pair.find("fields")->find("FJsonString")),
              R"({"type":"System.JSON.TJSONString","id":4,"fields":{"FValue":"A","FIsNull":false,"FOwned":true}})");
    const std::string base64 = pair.find("fields")->find("FJsonValue")->find("fields")->find("FValue")->asString();
    // Two Base64 characters carry 12 bits, so this checks the first byte and the upper half of the
    // second.
    EXPECT_EQ(base64.substr(0, 2), "eJ"); // 78 9C
}

TEST(DataSetList, BadListsAreNamedPrecisely)
{
    DataSetBuilder b("A");
    b.addColumn("x", DataType::dtInt32).addRow({std::int64_t{1}});
    const std::string good = encodeDataSet(b.build());
    // The compressed bytes behind the Base64 text. The truncation case drops the last 3 of them,
    // which cuts into the 4-byte checksum that ends a zlib stream.
    const std::string z = base64Decode(good);
    const std::string big = encodeDataSet(everyTypeDataSet("big"));
    auto pair = [](json::Value name, json::Value value) {
        return json::Object{
            {"type", "System.JSON.TJSONPair"},
            {"fields", json::Object{{"FJsonString", std::move(name)}, {"FJsonValue", std::move(value)}}}};
    };
    // Builds only the members on the way to the pairs and gives no "type" at the top, so these
    // cases also show that a list is taken as reflected from its "fields".
    auto reflected = [](json::Array pairs) {
        return json::Value(json::Object{
            {"fields",
             json::Object{{"FDataSets", json::Object{{"fields", json::Object{{"FMembers", std::move(pairs)}}}}}}}});
    };
    // Each case breaks one thing and expects the message to say where: the member, the dataset
    // name and its position counted from 0. In the cap case, A inflates to less than 2000 bytes
    // and passes, so the message has to name B at position 1.
    const struct {
        const char *what;
        json::Value list;
        Limits limits;
        const char *message;
    } cases[] = {
        {"array", json::Array{json::Value("x")}, {}, "dataset list: expected an object or null, found a array"},
        {"number member", json::Object{{"A", 5}}, {}, "dataset list: member 'A' is a number, not Base64 text"},
        {"FDataSets missing",
         json::Object{{"fields", json::Object{}}},
         {},
         "dataset list: reflected list without fields.FDataSets"},
        {"FDataSets not an object",
         json::Object{{"fields", json::Object{{"FDataSets", 3}}}},
         {},
         "fields.FDataSets is a number"},
        {"FMembers missing",
         json::Object{{"fields", json::Object{{"FDataSets", json::Object{{"fields", json::Object{}}}}}}},
         {},
         "reflected JSON object without an FMembers array"},
        {"pair without value",
         reflected({json::Object{{"fields", json::Object{{"FJsonString", "A"}}}}}),
         {},
         "member 0 is not a reflected pair"},
        {"value of the wrong kind",
         reflected({pair("A", json::Array{})}),
         {},
         "value of member 'A' is a array, neither a string nor a reflected string"},
        {"null string",
         reflected({pair("A", json::Object{{"fields", json::Object{{"FValue", ""}, {"FIsNull", true}}}})}),
         {},
         "value of member 'A' is a null string"},
        {"FLength past the text",
         reflected({pair(
             json::Object{
                 {"fields", json::Object{{"FStrBuffer",
                                          json::Object{{"fields", json::Object{{"FData", "A"}, {"FLength", 5}}}}}}}},
             good)}),
         {},
         "name of member 0 has FLength 5 for a text of 1 characters"},
        {"bad Base64",
         json::Object{{"A", "Zm9v!"}},
         {},
         "dataset 'A' (position 0): invalid Base64: character 0x21 is not Base64 at offset 4"},
        {"truncated zlib",
         json::Object{{"A", base64Encode(z.substr(0, z.size() - 3))}},
         {},
         "dataset 'A' (position 0): truncated zlib stream"},
        {"corrupt zlib",
         json::Object{{"A", base64Encode("\x78\x9C\xFF\xFF\xFF\xFF")}},
         {},
         "dataset 'A' (position 0): corrupt zlib stream"},
        {"past the cap", json::Object{{"A", good}, {"B", big}}, Limits{.inflateCap = 2000},
         "dataset 'B' (position 1): dataset larger than 2000 bytes once inflated"},
        {"not a stream",
         json::Object{{"A", base64Encode(deflateDefault("hello"))}},
         {},
         "dataset 'A' (position 0): stream of 5 bytes is shorter"},
    };
    for (const auto &c : cases) {
        // The limits of the case go along with its list; an empty pair of braces leaves the
        // defaults.
        const std::string message = errorOf([&] { readDataSetList(c.list, c.limits); });
        EXPECT_NE(message.find(c.message), std::string::npos) << c.what << ": " << message;
    }
}

TEST(DataSetList, AMalformedListIsRefusedBeforeItsMembersAreLookedUp)
{
    // Members are looked up out of order once the structure is known to be sound: a pair
    // without its colon, or a literal cut short, is refused first.
    for (const char *text : {
             R"({"fields":{"FDataSets":{"fields":{"FMembers":[{"fields":{"FJsonString":"A","FJsonValue" "x"}}]}}}})",
             R"({"type":"x","fields":{"FDataSets":{"FOwned":tru},"x":1}})",
             R"({"A":"eJw=",})",
         }) {
        // Passes the unparsed text, unlike the cases above, which hand over a parsed value. The
        // three texts lack a colon, cut a literal short and leave a comma before the closing
        // brace.
        const std::string message = errorOf([&] { readDataSetList(json::JsonText(std::string(text))); });
        EXPECT_NE(message.find("dataset list: malformed JSON"), std::string::npos) << text << ": " << message;
    }
}

TEST(PayloadDetect, FindsOutWhatAFileHolds)
{
    SKIP_WITHOUT_REAL_SAMPLES();
    const std::string stream = fixture("pagpdv_v16.fds");
    const DataSet expected = readBinaryStorage(stream);
    const json::Value list = writeDataSetListPlain(TFDJSONDataSets({expected}));
    const std::string listText = json::write(list);
    // The same dataset in seven wrappings. The array case starts with a UTF-8 byte order mark and
    // a space, and one Base64 case ends in a line break; neither may confuse the detection.
    const struct {
        const char *what;
        std::string bytes;
    } cases[] = {
        {"binary stream", stream},
        {"zlib stream", deflateDefault(stream)},
        {"reply", "{\"result\":[" + listText + "]}"},
        {"result array", "\xEF\xBB\xBF [" + listText + "]"},
        {"envelope", listText},
        {"Base64 of a zlib stream", base64Encode(deflateDefault(stream)) + "\r\n"},
        {"Base64 of a stream", base64Encode(stream)},
    };
    for (const auto &c : cases) {
        const TFDJSONDataSets found = decodePayload(c.bytes);
        ASSERT_EQ(found.count(), 1) << c.what;
        // Compares columns and stored values, not whole datasets, because the forms do not all
        // carry a name.
        EXPECT_EQ(found.dataSet(0).content().columns, expected.content().columns) << c.what;
        EXPECT_EQ(found.dataSet(0).content().stores, expected.content().stores) << c.what;
    }
    // A reply whose only result is null decodes to an empty list.
    EXPECT_EQ(decodePayload("{\"result\":[null]}").count(), 0);
}

TEST(PayloadDetect, SaysWhatItCannotRead)
{
    // Each message tells how far the detection got: an empty input, JSON that does not parse, JSON
    // of the wrong structure, or Base64 that decodes to something else.
    const struct {
        std::string bytes;
        const char *message;
    } bad[] = {
        {"", "the input is empty"},
        {"{\"result\":5}", "\"result\" is a number, not an array"},
        {"{\"result\":[1,2]}", "result array holds 2 values"},
        {"{\"result\":[5]}", "expected an object or null, found a number"},
        {"[1", "not a dataset payload: malformed JSON"},
        {"{\"result\":[nu{l]}", "not a dataset payload: malformed JSON"},
        {"hello world!", "not a dataset payload (neither a stream, JSON nor Base64)"},
        {base64Encode("plain text"), "Base64 text of something other than a dataset stream"},
    };
    for (const auto &c : bad) {
        const std::string message = errorOf([&] { decodePayload(c.bytes); });
        EXPECT_NE(message.find(c.message), std::string::npos) << c.bytes << ": " << message;
    }
    // A text that could hold more values than its memory allows (one per 64 bytes) is not
    // parsed at all: a flat array of 2,000 values within 64 KiB.
    std::string flat = "[0";
    for (int i = 1; i < 2000; ++i)
        flat += ",0";
    flat += "]";
    // At 64 bytes a value, 64 KiB allows 1,024 values, fewer than the 2,000 in the text, so it is
    // refused before parsing.
    EXPECT_THROW(decodePayload(flat, {.memoryBudget = 64 << 10}), BudgetExceeded);
    // With 1 MiB the limit is 16,384 values, so the same text is parsed and then refused for its
    // structure. This shows that the budget alone caused the failure above.
    EXPECT_NE(errorOf([&] { decodePayload(flat, {.memoryBudget = 1 << 20}); }).find("result array holds 2000 values"),
              std::string::npos);
}
