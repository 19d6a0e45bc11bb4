#include "EveryTypeDataSet.h"
#include "Fixtures.h"
#include "payload/BinaryStorage.h"
#include "payload/CellText.h"
#include "payload/DataSetBuilder.h"
#include "payload/PayloadError.h"

#include <gtest/gtest.h>

#include <climits>

using namespace solbargo::payload;
using namespace solbargo::payload::test;

namespace {

struct TypeCase {
    DataType type;
    int size, precision, scale;
    CellValue value;
    CellValue expected; // what the cell reads back as
};

const std::vector<TypeCase> &everyType()
{
    static const std::u16string wide = u"\u017C\u00F3\u0142w \u2603 \U0001F600";
    static const std::vector<TypeCase> cases = {
        {DataType::dtBoolean, 0, 0, 0, true, true},
        {DataType::dtSByte, 0, 0, 0, std::int64_t{-128}, std::int64_t{-128}},
        {DataType::dtByte, 0, 0, 0, std::int64_t{255}, std::int64_t{255}},
        {DataType::dtInt16, 0, 0, 0, std::int64_t{-32768}, std::int64_t{-32768}},
        {DataType::dtUInt16, 0, 0, 0, std::int64_t{65535}, std::int64_t{65535}},
        {DataType::dtInt32, 0, 0, 0, std::int64_t{INT32_MIN}, std::int64_t{INT32_MIN}},
        {DataType::dtUInt32, 0, 0, 0, std::int64_t{4000000000}, std::int64_t{4000000000}},
        {DataType::dtInt64, 0, 0, 0, std::int64_t{INT64_MIN}, std::int64_t{INT64_MIN}},
        {DataType::dtUInt64, 0, 0, 0, std::uint64_t{UINT64_MAX}, std::uint64_t{UINT64_MAX}},
        {DataType::dtSingle, 0, 0, 0, 0.1, double{0.1f}},
        {DataType::dtDouble, 0, 0, 0, 1.5e300, 1.5e300},
        {DataType::dtExtended, 0, 0, 0, -2.75e-310, -2.75e-310},
        {DataType::dtCurrency, 0, 19, 4, *Decimal::parse("-922337203685477.5808"), *Decimal::parse("-922337203685477.5808")},
        {DataType::dtBCD, 0, 10, 2, *Decimal::parse("123.4"), *Decimal::parse("123.40")},
        {DataType::dtFmtBCD, 0, 18, 6, *Decimal::parse("-0.001"), *Decimal::parse("-0.001")},
        {DataType::dtDateTime, 0, 0, 0, *parseDateTime("2024-02-29T23:59:59.999"), *parseDateTime("2024-02-29T23:59:59.999")},
        {DataType::dtTime, 0, 0, 0, *parseTime("12:34:56.789"), Time{45296789}},
        {DataType::dtDate, 0, 0, 0, *parseDate("1899-12-30"), Date{693594}},
        {DataType::dtDateTimeStamp, 0, 0, 0, DateTimeStamp{2024, 2, 29, 1, 2, 3, 456}, DateTimeStamp{2024, 2, 29, 1, 2, 3, 456}},
        {DataType::dtGUID, 0, 0, 0, *parseGuid("{632FD690-23DE-4F16-BFB2-7C48C785E60B}"), *parseGuid("{632fd690-23de-4f16-bfb2-7c48c785e60b}")},
        {DataType::dtAnsiString, 20, 0, 0, AnsiText{"caf\xE9"}, AnsiText{"caf\xE9"}},
        {DataType::dtMemo, 0, 0, 0, AnsiText{"line 1\r\nline 2"}, AnsiText{"line 1\r\nline 2"}},
        {DataType::dtHMemo, 0, 0, 0, AnsiText{""}, AnsiText{""}},
        {DataType::dtWideString, 40, 0, 0, WideText{wide}, WideText{wide}},
        {DataType::dtWideMemo, 0, 0, 0, WideText{u"memo"}, WideText{u"memo"}},
        {DataType::dtWideHMemo, 0, 0, 0, WideText{u"h"}, WideText{u"h"}},
        {DataType::dtXML, 0, 0, 0, WideText{u"<a b=\"1\"/>"}, WideText{u"<a b=\"1\"/>"}},
        {DataType::dtByteString, 8, 0, 0, Bytes{std::string_view("\0\1\xFE\xFF", 4)}, Bytes{std::string_view("\0\1\xFE\xFF", 4)}},
        {DataType::dtBlob, 0, 0, 0, Bytes{"blob"}, Bytes{"blob"}},
        {DataType::dtHBlob, 0, 0, 0, Bytes{"\xFE\xFE"}, Bytes{"\xFE\xFE"}},
        {DataType::dtHBFile, 0, 0, 0, Bytes{"file"}, Bytes{"file"}},
        {DataType::dtParentRowRef, 0, 0, 0, std::int64_t{77}, std::int64_t{77}},
    };
    return cases;
}

} // namespace

// Used by the envelope and JSON tests too.
DataSet solbargo::payload::test::everyTypeDataSet(const std::string &name)
{
    DataSetBuilder b(name);
    std::vector<CellValue> values, nulls;
    for (const auto &c : everyType()) {
        b.addColumn(std::string(dataTypeName(c.type)).substr(2), c.type, c.size, c.precision, c.scale);
        values.push_back(c.value);
        nulls.push_back(Null{});
    }
    b.addRow(values).addRow(nulls);
    return b.build();
}

TEST(DataSetBuilder, EveryTypeSurvivesWriteAndRead)
{
    const DataSet built = everyTypeDataSet("all");
    const DataSet read = readBinaryStorage(writeBinaryStorage(built), "all");
    EXPECT_EQ(read, built);
    for (std::size_t i = 0; i < everyType().size(); ++i) {
        const auto &c = everyType()[i];
        EXPECT_EQ(read.column(i).dataType, c.type);
        EXPECT_EQ(read.cell(0, i), c.expected) << dataTypeName(c.type);
        EXPECT_TRUE(isNull(read.cell(1, i))) << dataTypeName(c.type);
    }
}

TEST(DataSetBuilder, WritesWhatARealServerWrites)
{
    // The real pagpdv sample, made again from its names, types and values.
    DataSetBuilder b("pagpdv", "FDMemTable1");
    b.addColumn("Ordem", DataType::dtInt16)
        .addColumn("Descr", DataType::dtAnsiString, 200)
        .addColumn("Cancelado", DataType::dtBoolean)
        .addColumn("Valor", DataType::dtCurrency, 0, 19, 4);
    b.addRow({std::int64_t{12}, AnsiText{"CARTAO DE CREDITO - CREDICARD"}, false, *Decimal::parse("123456.78")});
    EXPECT_EQ(withoutPadding(writeBinaryStorage(b.build())), withoutPadding(fixture("pagpdv_v16.fds")));
}

TEST(DataSetBuilder, ColumnIndexesThatLookLikeMarkers)
{
    // Column 254 is stored FE 00 and 255 FF 00: neither may be taken for the end of a row.
    DataSetBuilder b("wide");
    for (int i = 0; i < 300; ++i) {
        std::string name = "c";
        name += std::to_string(i);
        b.addColumn(name, DataType::dtInt32);
    }
    std::vector<CellValue> row(300, Null{});
    row[254] = std::int64_t{254};
    row[255] = std::int64_t{255};
    row[299] = std::int64_t{299};
    b.addRow(row);
    row[255] = Null{};
    b.addRow(row);
    const DataSet built = b.build();
    const DataSet read = readBinaryStorage(writeBinaryStorage(built), "wide");
    EXPECT_EQ(read, built);
    EXPECT_EQ(std::get<std::int64_t>(read.cell(0, 254)), 254);
    EXPECT_EQ(std::get<std::int64_t>(read.cell(0, 255)), 255);
    EXPECT_TRUE(isNull(read.cell(1, 255)));
}

TEST(DataSetBuilder, RefusesValuesThatDoNotFitAndStaysUsable)
{
    DataSetBuilder b("t");
    b.addColumn("n", DataType::dtInt16).addColumn("m", DataType::dtCurrency).addColumn("w", DataType::dtWideString, 5);
    b.addRow({std::int64_t{1}, *Decimal::parse("1.5"), WideText{u"a"}});
    const struct {
        std::vector<CellValue> row;
        const char *message;
    } cases[] = {
        {{std::int64_t{70000}, Null{}, Null{}}, "row 1, column 'n': 70000 is out of range for a dtInt16 column"},
        {{1.5, Null{}, Null{}}, "row 1, column 'n': a floating-point number does not fit a dtInt16 column"},
        {{Null{}, *Decimal::parse("0.00001"), Null{}}, "row 1, column 'm': 0.00001 does not fit a dtCurrency column"},
        {{std::int64_t{2}, Null{}, AnsiText{"x"}}, "row 1, column 'w': 8-bit text does not fit a dtWideString column"},
        {{Null{}, Null{}}, "row 1 has 2 values for 3 columns"},
    };
    for (const auto &c : cases) {
        try {
            b.addRow(c.row);
            ADD_FAILURE() << "accepted: " << c.message;
        } catch (const PayloadError &e) {
            EXPECT_EQ(std::string(e.what()).substr(0, std::string(c.message).size()), c.message);
        }
    }
    EXPECT_EQ(b.rowCount(), 1u);
    const DataSet ds = b.build();
    EXPECT_EQ(readBinaryStorage(writeBinaryStorage(ds)).rowCount(), 1u);
    EXPECT_THROW(b.addColumn("late", DataType::dtInt32), PayloadError);
    EXPECT_THROW(DataSetBuilder("x").addColumn("nested", DataType::dtRowSetRef), PayloadError);
}

TEST(DataSetBuilder, DecodedDataTakesLessThanTwiceItsStream)
{
    // Text, doubles and an integer, as an article list has them.
    DataSetBuilder b("Articles");
    b.addColumn("Code", DataType::dtWideString, 20).addColumn("Name", DataType::dtWideString, 70);
    b.addColumn("Price", DataType::dtDouble).addColumn("Stock", DataType::dtDouble).addColumn("Id", DataType::dtInt32);
    for (int i = 0; i < 20000; ++i) {
        std::u16string code = u"A";
        code.append(static_cast<std::size_t>(i % 9 + 5), u'0');
        std::u16string name = u"Article ";
        name.append(static_cast<std::size_t>(i % 40 + 10), u'x');
        b.addRow({WideText{code}, WideText{name}, i * 1.25, i % 2 ? Null{} : CellValue(2.5), std::int64_t{i}});
    }
    const std::string stream = writeBinaryStorage(b.build());
    const DataSet read = readBinaryStorage(stream);
    EXPECT_EQ(read.rowCount(), 20000u);
    EXPECT_EQ(read.findColumn("Price"), 2u);
    EXPECT_FALSE(read.findColumn("price"));
    EXPECT_LT(read.memoryBytes(), 2 * stream.size());
}

TEST(BinaryStorageStream, WritesTheBytesOfTheBuiltDataSet)
{
    DataSetBuilder columns("all");
    std::vector<CellValue> values, nulls;
    for (const auto &c : everyType()) {
        columns.addColumn(std::string(dataTypeName(c.type)).substr(2), c.type, c.size, c.precision, c.scale);
        values.push_back(c.value);
        nulls.push_back(Null{});
    }
    for (int rows : {0, 1, 3}) {
        DataSetBuilder built = columns;
        BinaryStorageStream stream(columns);
        for (int r = 0; r < rows; ++r) {
            const std::vector<CellValue> &row = r % 2 ? nulls : values;
            built.addRow(row);
            stream.addRow(row);
        }
        EXPECT_EQ(stream.rowCount(), std::size_t(rows));
        EXPECT_EQ(stream.finish(), writeBinaryStorage(built.build())) << rows << " rows";
    }

    // A value that does not fit leaves nothing of its row behind.
    DataSetBuilder built = columns;
    BinaryStorageStream stream(columns);
    std::vector<CellValue> bad = values;
    bad[5] = WideText{u"not a number"};
    EXPECT_THROW(stream.addRow(bad), PayloadError);
    stream.addRow(values);
    built.addRow(values);
    EXPECT_EQ(stream.finish(), writeBinaryStorage(built.build()));
    EXPECT_THROW(BinaryStorageStream{built}, PayloadError) << "the stream starts before the first row";
}
