/*
 * Checks the JSON and CSV forms of datasets against the binary stream form. Most cases build or
 * read a dataset, turn it into JSON, and then compare either the JSON text with a literal or the
 * dataset read back with the one that went in. Hand-written documents cover the other direction:
 * what may be left out, how row versions and raw values are given, and which message each bad
 * input brings. Cases that read real sample files skip themselves where the checkout lacks them;
 * the others build their data in code.
 */
#include "server/payload/DataSetJson.h"
#include "EveryTypeDataSet.h"
#include "Fixtures.h"
#include "server/payload/BinaryStorage.h"
#include "server/payload/DataSetBuilder.h"
#include "server/payload/DataSetCsv.h"
#include "server/payload/PayloadError.h"

#include "tests/support/ErrorText.h"

#include <gtest/gtest.h>

using namespace solbargo;
using namespace solbargo::payload;
using namespace solbargo::payload::test;

using solbargo::testing::errorOf;

namespace {

// Through JSON text, as the command line writes and reads it.
TFDJSONDataSets throughJson(const TFDJSONDataSets &list, const DataSetJsonOptions &options = {})
{
    // The same options serve both directions. The code page that turns 8-bit text into JSON
    // characters must also turn them back, or the stored bytes would change on the way.
    return dataSetsFromJson(json::parse(json::write(dataSetsToJson(list, options))), options);
}

} // namespace

// Compares the rewritten stream, not just the decoded values, so a column property or row detail
// lost in JSON shows up as a byte difference. The two padding bytes in the header are blanked on
// both sides first.
TEST(DataSetJson, EveryFixtureComesBackByteForByte)
{
    SKIP_WITHOUT_REAL_SAMPLES();
    for (const auto &name : allFixtures()) {
        const std::string original = fixture(name);
        const TFDJSONDataSets back = throughJson(TFDJSONDataSets({readBinaryStorage(original, name)}));
        // Stops the test here on a wrong count, since the lines below index dataset 0.
        ASSERT_EQ(back.count(), 1);
        EXPECT_EQ(back.name(0), name);
        EXPECT_EQ(withoutPadding(writeBinaryStorage(back.dataSet(0))), withoutPadding(original)) << name;
    }
}

TEST(DataSetJson, EveryTypeComesBackTheSame)
{
    const DataSet all = everyTypeDataSet("all");
    // Needs no sample files, so the round trip of each type, with its row of nulls, is checked in
    // any checkout.
    EXPECT_EQ(throughJson(TFDJSONDataSets({all})).dataSet(0), all);
}

TEST(DataSetJson, ColumnsAndRowsInTheirPlainForms)
{
    SKIP_WITHOUT_REAL_SAMPLES();
    const json::Value doc = dataSetsToJson(TFDJSONDataSets({readBinaryStorage(fixture("pagpdv_v16.fds"), "pagpdv")}));
    const json::Value &ds = doc.find("datasets")->asArray().at(0);
    EXPECT_EQ(ds.find("name")->asString(), "pagpdv");
    EXPECT_EQ(ds.find("version")->asNumber().i, 16);
    const json::Value &valor = ds.find("columns")->asArray().at(3);
    EXPECT_EQ(valor.find("name")->asString(), "Valor");
    EXPECT_EQ(valor.find("type")->asString(), "dtCurrency");
    EXPECT_EQ(valor.find("precision")->asNumber().i, 19);
    EXPECT_EQ(valor.find("scale")->asNumber().i, 4);
    // The currency amount is written as a string, so no reader can round it through a double. Its
    // scale is 4, yet the text is 123456.78: trailing zeros are dropped.
    EXPECT_EQ(json::write(*ds.find("rows")), R"([[12,"CARTAO DE CREDITO - CREDICARD",false,"123456.78"]])");
    EXPECT_EQ(ds.find("rowInfo"), nullptr); // stored as a server stores rows
}

TEST(DataSetJson, EveryTypeInItsPlainForm)
{
    const json::Value all = dataSetsToJson(TFDJSONDataSets({everyTypeDataSet("all")}));
    const json::Value &rows = *all.find("datasets")->asArray().at(0).find("rows");
    // Integers stay JSON numbers up to the 64-bit limits, while decimals, dates, times and GUIDs
    // become strings and binary columns become Base64. The single-precision cell prints as 0.1,
    // not as the longer digits of that float widened to a double. The 8-bit text appears as
    // characters, through the default code page.
    EXPECT_EQ(json::write(rows.asArray().at(0)),
              R"([true,-128,255,-32768,65535,-2147483648,4000000000,-9223372036854775808,18446744073709551615,)"
              R"(0.1,1.5e+300,-2.75e-310,"-922337203685477.5808","123.4","-0.001","2024-02-29T23:59:59.999",)"
              R"("12:34:56.789","1899-12-30","2024-02-29T01:02:03.456","{632FD690-23DE-4F16-BFB2-7C48C785E60B}",)"
              R"("café","line 1\r\nline 2","","żółw ☃ 😀","memo","h","<a b=\"1\"/>","AAH+/w==","YmxvYg==","/v4=",)"
              R"("ZmlsZQ==",77])");
    std::string nulls = "[null";
    // One null is already in the text, so 31 more make the 32 columns of everyTypeDataSet. A type
    // added to its table changes this count and the literal above.
    for (int i = 1; i < 32; ++i)
        nulls += ",null";
    EXPECT_EQ(json::write(rows.asArray().at(1)), nulls + "]");
}

TEST(DataSetJson, NamesTypesAndRowsAloneMakeWhatAServerWrites)
{
    SKIP_WITHOUT_REAL_SAMPLES();
    // The members "comment", "note" and "extra" mean nothing to the reader and must be ignored. No
    // version, table or manager settings are given, so the defaults filled in for them have to
    // match the sample for the streams to be equal.
    const json::Value doc = json::parse(R"({"datasets":[{"name":"FDMemTable1","comment":"ignored",
        "columns":[{"name":"Ordem","type":"dtInt16"},{"name":"Descr","type":"dtAnsiString","size":200},
                   {"name":"Cancelado","type":"dtBoolean"},
                   {"name":"Valor","type":"dtCurrency","precision":19,"scale":4,"note":1}],
        "rows":[[12,"CARTAO DE CREDITO - CREDICARD",false,"123456.78"]]}],"extra":true})");
    EXPECT_EQ(withoutPadding(writeBinaryStorage(dataSetsFromJson(doc).dataSet(0))),
              withoutPadding(fixture("pagpdv_v16.fds")));
}

TEST(DataSetJson, RowVersionsAndRowStatesTravel)
{
    // The values in "rows" are those of the Current version, and "original" or "proposed" add the
    // others. Row 0 therefore holds 1 as Original and 2 as Current, row 1 holds 3 and a proposed
    // 4, and row 2 has no version.
    const json::Value doc = json::parse(R"({"datasets":[{"name":"d","columns":[{"name":"n","type":"dtInt32"}],
        "rows":[[2],[3],[null]],
        "rowInfo":[{"RowID":0,"RowState":"rsModified","versions":["Original","Current"],"original":[1]},
                   {"RowID":1,"RowState":"rsInserted","RowPriorState":"rsDetached",
                    "versions":["Current","Proposed"],"proposed":[4]},
                   {"versions":[],"Exception":true}]}]})");
    const DataSet ds = dataSetsFromJson(doc).dataSet(0);
    EXPECT_EQ(std::get<std::int64_t>(ds.cell(0, 0)), 2); // Current wins
    EXPECT_EQ(std::get<std::int64_t>(ds.cell(0, 0, RowVersion::Original)), 1);
    EXPECT_EQ(std::get<std::int64_t>(ds.cell(1, 0, RowVersion::Proposed)), 4);
    // Asking for a version the row does not have gives null and does not throw. The same goes for
    // the plain cell of row 2, which has no versions at all.
    EXPECT_TRUE(isNull(ds.cell(1, 0, RowVersion::Original)));
    EXPECT_TRUE(isNull(ds.cell(2, 0)));
    EXPECT_EQ(ds.rowInfo(0).state, RowState::rsModified);
    const DataSet reread = readBinaryStorage(writeBinaryStorage(ds), "d");
    EXPECT_EQ(reread, ds);
    // Compares the JSON as well as the datasets, so row details that only the writer looks at must
    // also survive the binary stream.
    EXPECT_EQ(json::write(dataSetsToJson(TFDJSONDataSets({reread}))),
              json::write(dataSetsToJson(TFDJSONDataSets({ds}))));
}

TEST(DataSetJson, WrittenByPartsItIsTheSameText)
{
    // One row with two versions and one with none, so that the writer by parts also has to produce
    // "rowInfo", which datasets with ordinary rows leave out.
    const DataSet modified =
        dataSetsFromJson(json::parse(R"({"datasets":[{"name":"d","columns":[{"name":"n","type":"dtInt32"}],
        "rows":[[2],[null]],
        "rowInfo":[{"RowID":0,"RowState":"rsModified","versions":["Original","Current"],"original":[1]},
                   {"versions":[]}]}]})"))
            .dataSet(0);
    std::vector<DataSet> sets = {everyTypeDataSet("Articles"), modified};
    // The real samples too, where this checkout has them.
    if (solbargo::testing::realSamplesPresent())
        for (const std::string &name : allFixtures())
            sets.push_back(readBinaryStorage(fixture(name), name));
    const TFDJSONDataSets list(std::move(sets));
    std::string text;
    // The callback gets the text in pieces and appends them in the order they come. Where the
    // pieces are cut is not checked, only that together they equal the text written in one go.
    writeDataSetsJson(list, [&text](std::string_view part) { text += part; });
    EXPECT_EQ(text, json::write(dataSetsToJson(list)));
}

TEST(DataSetJson, RawValuesKeepWhatThePlainFormWouldLose)
{
    // An x87 value finer than a double, a Boolean stored as FFFF, and text that is not
    // UTF-8 read as UTF-8.
    const json::Value doc = json::parse(R"({"datasets":[{"columns":[{"name":"e","type":"dtExtended"},
        {"name":"b","type":"dtBoolean"},{"name":"s","type":"dtAnsiString","size":4}],
        "rows":[[{"raw":"AQAAAAAAAID/Pw=="},{"raw":"//8="},{"raw":"/wA="}]]}]})");
    const DataSetJsonOptions utf8{"utf-8"};
    const TFDJSONDataSets list = dataSetsFromJson(doc, utf8);
    // The cells still read as ordinary values, here 1.0 and true. The stored bytes must stay
    // beside them, because writing from the double or the bool alone could not give the raw forms
    // expected below.
    EXPECT_EQ(std::get<double>(list.dataSet(0).cell(0, 0)), 1.0);
    EXPECT_TRUE(std::get<bool>(list.dataSet(0).cell(0, 1)));
    const json::Value back = dataSetsToJson(list, utf8);
    EXPECT_EQ(json::write(*back.find("datasets")->asArray().at(0).find("rows")),
              R"([[{"raw":"AQAAAAAAAID/Pw=="},{"raw":"//8="},{"raw":"/wA="}]])");
    EXPECT_EQ(throughJson(list, utf8).dataSet(0), list.dataSet(0));
}

TEST(DataSetJson, CodePagesOfEightBitText)
{
    // Byte 80 tells the code pages apart: it is the euro sign in windows-1252 and the control
    // character U+0080 in ISO-8859-1. In UTF-8 it cannot start a character, so that case falls
    // back to the raw form.
    DataSetBuilder b("t");
    b.addColumn("s", DataType::dtAnsiString, 10).addRow({AnsiText{"\x80 caf\xE9"}});
    const TFDJSONDataSets list({b.build()});
    const struct {
        const char *codePage;
        const char *json;
    } cases[] = {{"windows-1252", R"("€ café")"},
                 {"ISO-8859-1", "\"\xC2\x80 caf\xC3\xA9\""},
                 {"utf-8", R"({"raw":"gCBjYWbp"})"}};
    for (const auto &c : cases) {
        const json::Value doc = dataSetsToJson(list, {c.codePage});
        EXPECT_EQ(json::write(doc.find("datasets")->asArray().at(0).find("rows")->asArray().at(0).asArray().at(0)),
                  c.json)
            << c.codePage;
        // Whichever form the text took, reading it with the same code page must restore the same
        // bytes.
        EXPECT_EQ(throughJson(list, {c.codePage}).dataSet(0), list.dataSet(0)) << c.codePage;
    }
    // An unknown code page is an error that names it, not a silent change to the default.
    EXPECT_NE(errorOf([&] { dataSetsToJson(list, {"koi8-r"}); }).find("unknown code page 'koi8-r'"), std::string::npos);
}

TEST(DataSetJson, BadInputNamesDatasetRowAndColumn)
{
    const std::string columns =
        R"("columns":[{"name":"n","type":"dtInt16"},{"name":"s","type":"dtAnsiString","size":5}])";
    // Wraps the given members in a dataset named D. The text passed in must start with a member,
    // not a comma, because the name before it already ends with one.
    auto doc = [&](const std::string &rest) { return R"({"datasets":[{"name":"D",)" + rest + "}]}"; };
    // Rows and datasets are numbered from 0, so the short second row is reported as row 1. Each
    // message is only the part that must appear; the full text may say more around it.
    const struct {
        std::string json;
        const char *message;
    } cases[] = {
        {R"({"sets":[]})", "expected {\"datasets\": [...]}"},
        {R"({"datasets":[5]})", "dataset 0: a dataset must be an object"},
        {doc(R"("rows":[])"), "dataset 'D': \"columns\" must be an array"},
        {doc(R"("columns":[{"name":"n"}])"), "dataset 'D': column 'n' needs a \"type\""},
        {doc(R"("columns":[{"name":"n","type":"dtRowSetRef"}])"), "data type dtRowSetRef is not supported"},
        {doc(R"("columns":[{"name":"n","type":"dtInt16","size":-1}])"), "column 'n' \"size\" is out of range"},
        {doc(columns + R"(,"rows":[[1,"a"],[1]])"), "dataset 'D': row 1 must be an array of 2 values"},
        {doc(columns + R"(,"rows":[[70000,"a"]])"),
         "dataset 'D': row 0, column 'n': 70000 is out of range for a dtInt16 column"},
        {doc(columns + R"(,"rows":[[1,"\u0100"]])"),
         "dataset 'D': row 0, column 's': \"\u0100\" has characters the code page cannot store"},
        {doc(columns + R"(,"rows":[["x","a"]])"), "row 0, column 'n': 8-bit text does not fit a dtInt16 column"},
        {doc(R"("columns":[{"name":"d","type":"dtDate"}],"rows":[["2023-02-29"]])"),
         "row 0, column 'd': \"2023-02-29\" is not a date"},
        {doc(R"("columns":[{"name":"g","type":"dtGUID"}],"rows":[["{1234}"]])"), "\"{1234}\" is not a GUID"},
        {doc(R"("columns":[{"name":"g","type":"dtGUID"}],"rows":[[{"raw":"AAE="}]])"),
         "raw value of 2 bytes for a dtGUID column of 16-byte values"},
        {doc(R"("columns":[{"name":"g","type":"dtGUID"}],"rows":[[{"value":1}]])"),
         "an object value must be {\"raw\": \"<Base64>\"}"},
        {doc(R"("version":3,"columns":[])"), "version 3 is not a stream version 5 to 16"},
        {doc(R"("columns":[],"table":{"Colour":1})"), "unknown table property 'Colour'"},
        {doc(R"("columns":[],"table":{"TabID":"x"})"), "table property 'TabID' must be a number"},
        {doc(R"("columns":[],"manager":{"RowID":1})"), "manager property 'RowID' does not belong in a Manager object"},
        {doc(R"("version":11,"columns":[],"manager":{"CheckPrecision":true})"), "is not stored by version 11 streams"},
        {doc(R"("columns":[{"name":"n","type":"dtInt16","properties":{"Name":"m","DataType":"dtInt16"}}])"),
         "column 'n': name, type, size, precision or scale disagrees with its \"properties\""},
        {doc(columns + R"(,"rows":[[1,"a"]],"rowInfo":[])"), "\"rowInfo\" must be an array with one entry per row"},
        {doc(columns + R"(,"rows":[[1,"a"]],"rowInfo":[{"versions":["Original","Current"]}])"),
         "row 0: the Original version has no values (\"original\")"},
        {doc(columns + R"(,"rows":[[1,"a"]],"rowInfo":[{"RowState":"rsSleepy"}])"),
         "row 0: RowState must name a row state"},
    };
    for (const auto &c : cases) {
        // Parsing happens inside the call too, so a mistake in the JSON of a case shows up as a
        // message that does not match.
        const std::string message = errorOf([&] { dataSetsFromJson(json::parse(c.json)); });
        EXPECT_NE(message.find(c.message), std::string::npos) << c.json << "\n  -> " << message;
    }
}

// Fields holding a comma, a quote or a line break are quoted, with inner quotes doubled. A null
// leaves its field empty, 9.50 prints as 9.5, and every line, the last included, ends in \r\n.
TEST(DataSetCsv, HeaderRowQuotingAndBlankLineBetweenTables)
{
    DataSetBuilder a("a");
    a.addColumn("id", DataType::dtInt32)
        .addColumn("text, quoted", DataType::dtWideString, 20)
        .addColumn("price", DataType::dtCurrency);
    a.addRow({std::int64_t{1}, WideText{u"say \"hi\""}, *Decimal::parse("9.50")});
    a.addRow({std::int64_t{2}, WideText{u"two\r\nlines"}, Null{}});
    DataSetBuilder b("b");
    // Day number 693594 is 1899-12-30.
    b.addColumn("when", DataType::dtDate).addRow({Date{693594}});
    EXPECT_EQ(dataSetsToCsv(TFDJSONDataSets({a.build(), b.build()})), "id,\"text, quoted\",price\r\n"
                                                                      "1,\"say \"\"hi\"\"\",9.5\r\n"
                                                                      "2,\"two\r\nlines\",\r\n"
                                                                      "\r\n"
                                                                      "when\r\n"
                                                                      "1899-12-30\r\n");
}
