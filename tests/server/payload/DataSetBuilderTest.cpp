/*
 * Builds data sets in memory, writes them as a binary stream and expects equal data when they are
 * read back. The same rows also go one by one through BinaryStorageStream, whose bytes must match
 * what writeBinaryStorage makes of the finished set. A builder takes its columns first, then rows,
 * then build. A row that does not fit is refused as a whole, and the builder or stream can still
 * be used afterwards.
 */
#include "server/payload/DataSetBuilder.h"
#include "EveryTypeDataSet.h"
#include "Fixtures.h"
#include "server/payload/BinaryStorage.h"
#include "server/payload/CellText.h"
#include "server/payload/PayloadError.h"

#include <gtest/gtest.h>

using namespace solbargo::payload;
using namespace solbargo::payload::test;

TEST(DataSetBuilder, EveryTypeSurvivesWriteAndRead)
{
    const DataSet built = everyTypeDataSet("all");
    const DataSet read = readBinaryStorage(writeBinaryStorage(built), "all");
    // Equality with the built set would miss a value that the builder itself had changed, so the
    // loop also compares row 0 with the expected values. Row 1 holds only nulls.
    EXPECT_EQ(read, built);
    for (std::size_t i = 0; i < everyTypeCases().size(); ++i) {
        const auto &c = everyTypeCases()[i];
        EXPECT_EQ(read.column(i).dataType, c.type);
        EXPECT_EQ(read.cell(0, i), c.expected) << dataTypeName(c.type);
        EXPECT_TRUE(isNull(read.cell(1, i))) << dataTypeName(c.type);
    }
}

TEST(DataSetBuilder, WritesWhatARealServerWrites)
{
    SKIP_WITHOUT_REAL_SAMPLES();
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
    // This value lies behind the two marker-like indexes, so it is lost if the reader ends the row
    // too early.
    row[299] = std::int64_t{299};
    b.addRow(row);
    // In the second row 254 is followed by 299 as the next value, and column 255 must read as
    // null.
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
    // One row is already stored, so the refused ones are reported as row 1, counting from 0. 70000
    // exceeds the 16-bit maximum of 32767, and 0.00001 needs five decimals where dtCurrency has
    // four.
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
    // A refused row must leave nothing behind, even when some of its values fitted.
    EXPECT_EQ(b.rowCount(), 1u);
    const DataSet ds = b.build();
    EXPECT_EQ(readBinaryStorage(writeBinaryStorage(ds)).rowCount(), 1u);
    // Rows have been added and the set is built, so the columns can no longer change.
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
        // Codes come out 6 to 14 characters long and names 18 to 57, within the column sizes of 20
        // and 70.
        std::u16string code = u"A";
        code.append(static_cast<std::size_t>(i % 9 + 5), u'0');
        std::u16string name = u"Article ";
        name.append(static_cast<std::size_t>(i % 40 + 10), u'x');
        // Stock is null in odd rows. Wrapping 2.5 in CellValue gives both arms of the conditional
        // a common type.
        b.addRow({WideText{code}, WideText{name}, i * 1.25, i % 2 ? Null{} : CellValue(2.5), std::int64_t{i}});
    }
    const std::string stream = writeBinaryStorage(b.build());
    const DataSet read = readBinaryStorage(stream);
    EXPECT_EQ(read.rowCount(), 20000u);
    EXPECT_EQ(read.findColumn("Price"), 2u);
    // Column lookup is case-sensitive.
    EXPECT_FALSE(read.findColumn("price"));
    EXPECT_LT(read.memoryBytes(), 2 * stream.size());
}

TEST(BinaryStorageStream, WritesTheBytesOfTheBuiltDataSet)
{
    // This builder never gets a row itself. It is copied for each comparison, because a stream can
    // only start from a builder without rows.
    DataSetBuilder columns("all");
    std::vector<CellValue> values, nulls, empties;
    for (const auto &c : everyTypeCases()) {
        // substr(2) drops the type prefix, so dtInt32 gives a column called Int32.
        columns.addColumn(std::string(dataTypeName(c.type)).substr(2), c.type, c.size, c.precision, c.scale);
        values.push_back(c.value);
        nulls.push_back(Null{});
        // Texts and byte strings empty, not null.
        empties.push_back(std::visit(
            [&](const auto &v) -> CellValue {
                using T = std::decay_t<decltype(v)>;
                // An empty text must stay distinct from a null in the stream. The other types keep
                // their normal value in this row.
                if constexpr (std::is_same_v<T, WideText> || std::is_same_v<T, AnsiText> || std::is_same_v<T, Bytes>)
                    return T{};
                return v;
            },
            c.value));
    }
    for (int rows : {0, 1, 3, 4}) {
        DataSetBuilder built = columns;
        BinaryStorageStream stream(columns);
        for (int r = 0; r < rows; ++r) {
            // Row 3 is tested first, because 3 is odd and would otherwise get the nulls. Four rows
            // are therefore values, nulls, values, empties.
            const std::vector<CellValue> &row = r == 3 ? empties : r % 2 ? nulls : values;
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
    // The bad value is the sixth, so five that fit come before it and must not end up in the
    // stream.
    bad[5] = WideText{u"not a number"};
    EXPECT_THROW(stream.addRow(bad), PayloadError);
    stream.addRow(values);
    built.addRow(values);
    EXPECT_EQ(stream.finish(), writeBinaryStorage(built.build()));
    // Here the very first row fails, so the result must equal that of a data set without rows.
    BinaryStorageStream failedFirst(columns);
    EXPECT_THROW(failedFirst.addRow(bad), PayloadError);
    EXPECT_EQ(failedFirst.finish(), writeBinaryStorage(DataSetBuilder(columns).build()))
        << "no names of the failed row";
    // The braces create a temporary; with parentheses the statement would declare a variable named
    // built.
    EXPECT_THROW(BinaryStorageStream{built}, PayloadError) << "the stream starts before the first row";
}
