// What decoded datasets cost in memory, and the budget that bounds a reply.
#include "common/DeploymentSettings.h"
#include "server/payload/BinaryStorage.h"
#include "server/payload/ColumnStore.h"
#include "server/payload/DataSetBuilder.h"
#include "server/payload/DataSetList.h"
#include "server/payload/MemoryBudget.h"
#include "server/payload/PayloadError.h"
#include "server/payload/Zlib.h"
#include "tests/support/HostileReplies.h"

#include "tests/support/ErrorText.h"

#include <gtest/gtest.h>

#include <QString>

using namespace solbargo;
using namespace solbargo::payload;

namespace {

// What a list costs against its budget: the inflated bytes and the decoded values.
std::size_t charged(const json::Value &list, std::size_t inflated)
{
    // Counts the inflated stream and the decoded columns together, since both are charged to the
    // budget. The size of the DataSet object itself is taken off, leaving what it holds beyond
    // that.
    std::size_t bytes = inflated;
    const TFDJSONDataSets decoded = readDataSetList(list);
    for (const DataSet &ds : decoded.dataSets())
        bytes += ds.memoryBytes() - sizeof ds;
    return bytes;
}

} // namespace

TEST(ColumnStore, NullAndEmptyValuesCostABitAndReadBackAsStored)
{
    // Covers fixed-size, UTF-16, 8-bit and binary values. The wide text and the blob contain zero
    // bytes, so lengths cannot be found by looking for a terminator.
    const struct {
        DataType type;
        std::string value; // stored bytes of a value that has some
    } layouts[] = {
        {DataType::dtGUID, std::string(16, '\x5A')},        {DataType::dtInt32, std::string("\x01\x02\x03\x04", 4)},
        {DataType::dtWideString, std::string("a\0b\0", 4)}, {DataType::dtAnsiString, "abc"},
        {DataType::dtBlob, std::string("\0\xFF", 2)},
    };
    constexpr std::size_t kRecords = 100'000;
    for (const auto &layout : layouts) {
        // Only columns of variable length can hold an empty value, so the checks on empty values
        // are left out for the fixed ones.
        const bool variable = valueLayout(layout.type) != ValueLayout::Fixed;
        ColumnStore nulls(layout.type);
        ColumnStore empties(layout.type);
        nulls.reserve(kRecords, 0); // as the reader does once it has seen the first rows
        empties.reserve(kRecords, 0);
        for (std::size_t r = 0; r < kRecords; ++r) {
            nulls.appendNull();
            if (variable)
                empties.appendVariable("", 0);
        }
        // One bit a record, and a 32-bit count every 512 records.
        const std::size_t bitCost = kRecords / 8 + kRecords / 512 * 4 + 128;
        // For 100,000 records the limit comes to 12,500 + 780 + 128 = 13,408 bytes. Storing 16
        // bytes for each null GUID would take 1.6 million.
        EXPECT_LE(nulls.memoryBytes(), bitCost) << dataTypeName(layout.type);
        if (variable) {
            EXPECT_LE(empties.memoryBytes(), bitCost) << dataTypeName(layout.type);
        }

        // Nulls, empty values and values in every order, the last one dropped again.
        ColumnStore mixed(layout.type);
        std::vector<int> kinds; // 0 null, 1 empty, 2 value
        for (int r = 0; r < 3000; ++r) {
            // In variable columns the kinds cycle through null, empty and value, and the cycle
            // moves on by one every 600 records, so that kinds also meet in another order: a value
            // is normally followed by a null, but at record 600 by an empty value. Fixed columns
            // have a null every fifth record.
            const int kind = variable ? (r * 7 + r / 600) % 3 : (r % 5 == 0 ? 0 : 2);
            kinds.push_back(kind);
            if (kind == 0)
                mixed.appendNull();
            else if (kind == 1)
                mixed.appendVariable("", 0);
            else if (variable)
                mixed.appendVariable(layout.value.data(), layout.value.size());
            else
                mixed.appendFixed(layout.value.data());
        }
        mixed.appendFixed(layout.value.data());
        // Taking back the last record must leave the ones before it as they were; the size and
        // each record are checked next.
        mixed.removeLast();
        ASSERT_EQ(mixed.size(), kinds.size());
        for (std::size_t r = 0; r < kinds.size(); ++r) {
            // Nulls and empty values both read as no bytes, so only isNull can tell them apart.
            // The record number in the message shows where a mistake begins.
            ASSERT_EQ(mixed.isNull(r), kinds[r] == 0) << dataTypeName(layout.type) << " record " << r;
            ASSERT_EQ(mixed.bytes(r), kinds[r] == 2 ? layout.value : "")
                << dataTypeName(layout.type) << " record " << r;
        }
        if (variable) {
            // Copies the column with each null turned into an empty value. Both columns then give
            // the same bytes for each record, and still they must not compare equal.
            ColumnStore nullsAsEmpty(layout.type);
            for (std::size_t r = 0; r < kinds.size(); ++r)
                nullsAsEmpty.appendVariable(mixed.bytes(r).data(), mixed.bytes(r).size());
            EXPECT_FALSE(nullsAsEmpty == mixed) << "an empty value is not a null";
        }
    }
}

TEST(ColumnStore, ValuesReadWhereTheyWereInflatedStayThere)
{
    // Texts of odd byte counts before wide ones, so that some UTF-16 values would start at
    // odd offsets; BCD, blobs, nulls and empty values between them.
    DataSetBuilder b("T");
    // The order of the columns matters: the 8-bit text, with lengths from 0 to 6, comes before the
    // wide text in each row and shifts where it starts.
    b.addColumn("ansi", DataType::dtAnsiString, 20)
        .addColumn("wide", DataType::dtWideString, 20)
        .addColumn("amount", DataType::dtFmtBCD, 0, 18, 4)
        .addColumn("count", DataType::dtInt32)
        .addColumn("blob", DataType::dtBlob);
    // The lengths repeat every 7, 5 and 3 rows and the nulls every 11 and 13, so the combinations
    // keep changing over the 2,000 rows.
    for (int i = 0; i < 2000; ++i) {
        const std::string ansi(std::size_t(i % 7), 'a');
        const std::u16string wide(std::size_t(i % 5), u'\u00e9');
        const std::string blob(std::size_t(i % 3), '\xFE');
        b.addRow({i % 11 == 0 ? CellValue(Null{}) : AnsiText{ansi}, i % 13 == 0 ? CellValue(Null{}) : WideText{wide},
                  Decimal::fromScaled(i * 125, 4), std::int64_t(i), Bytes{blob}});
    }
    const DataSet own = b.build();
    const std::string stream = writeBinaryStorage(own);
    // Goes through zlib because the reader can then keep values inside the inflated buffer, which
    // a stream passed as a plain string would not show. The cap of 16 MiB is far above the size of
    // this stream.
    const DataSet inPlace = readBinaryStorage(inflateCapped(deflateDefault(stream), 1 << 24), "T");
    EXPECT_EQ(inPlace, own);
    // Writing from the values left in place must give the same bytes as writing from the builder's
    // own copies.
    EXPECT_EQ(writeBinaryStorage(inPlace), stream);
    // Row 1999 is chosen so that the cell has text: 1999 is not a multiple of 13, so it is not
    // null, and 1999 % 5 gives four characters. A null here would make std::get throw.
    const std::u16string_view wide = std::get<WideText>(inPlace.cell(1999, 1)).text;
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(wide.data()) % alignof(char16_t), 0u);
    // Ends the test if there is no shared buffer, as the next line reads through the pointer.
    ASSERT_TRUE(inPlace.content().stores[0].arena());
    EXPECT_LT(inPlace.content().stores[0].arena()->size(), stream.size() / 2)
        << "values that fill less than half of the inflated stream move to a buffer of their size";
}

TEST(RowList, AlikeRowsCostNothingUntilOneDiffers)
{
    RowList rows;
    // Row ids and record numbers both rise by one, so any row can be worked out from the first and
    // its position. That is why the list needs no memory of its own here.
    for (std::uint32_t r = 0; r < 1000; ++r)
        rows.push_back(RowInfo{.rowId = 7 + r, .original = r, .stored = RowInfo::RowIdStored});
    EXPECT_EQ(rows.memoryBytes(), 0u);
    EXPECT_EQ(rows[999].rowId, 1006u);
    EXPECT_EQ(rows.visibleRecord(999), 999u);

    // Continues the row ids but has a second record and another state, so it cannot be worked out
    // from the rows before it. From here on the list has to store its rows.
    RowInfo modified{.rowId = 1007,
                     .original = 1000,
                     .current = 1001,
                     .state = RowState::rsModified,
                     .stored = RowInfo::RowIdStored | RowInfo::StateStored};
    rows.push_back(modified);
    EXPECT_GT(rows.memoryBytes(), 0u);
    EXPECT_EQ(rows.size(), 1001u);
    EXPECT_EQ(rows[1000], modified);
    // A modified row shows its current record, 1001, rather than the original, 1000.
    EXPECT_EQ(rows.visibleRecord(1000), 1001u);
    // The rows added before the change must read as they did: 7 + 500 gives 507.
    EXPECT_EQ(rows[500].rowId, 507u);
    EXPECT_EQ(rows[500].original, 500u);
    EXPECT_THROW(rows.at(1001), std::out_of_range);
}

TEST(MemoryBudget, TheAmplifyingReplyCostsNoMoreThanItsInflatedBytes)
{
    // 2.8 million empty rows of 24 GUID columns, 16 MiB once inflated, a few kilobytes sent.
    const std::string reply = solbargo::testing::amplifyingReply(1);
    // Proves that the reply is small as sent, without which the memory limit below would say
    // little about amplification.
    EXPECT_LT(reply.size(), 40'000u);
    const json::Value list = json::parse(reply).find("result")->asArray().front();
    const TFDJSONDataSets decoded = readDataSetList(list);
    const DataSet &ds = decoded.dataSet(0);
    ASSERT_EQ(ds.rowCount(), 2'800'000u);
    ASSERT_EQ(ds.columnCount(), 24u);
    // The last cell of the last row, so the whole range can be reached although nothing but null
    // bits is kept.
    EXPECT_TRUE(isNull(ds.cell(2'799'999, 23)));
    const std::size_t cells = ds.rowCount() * ds.columnCount();
    // 67.2 million cells give 8,400,000 + 525,000 + 65,536 bytes, about 9 million, which is less
    // than the 16 MiB of the inflated stream.
    EXPECT_LE(ds.memoryBytes(), cells / 8 + cells / 512 * 4 + 64 * 1024) << "a bit a null cell";
}

TEST(MemoryBudget, OneBudgetCoversEveryDataSetOfAReply)
{
    const json::Value one = json::parse(solbargo::testing::amplifyingReply(1)).find("result")->asArray().front();
    // Measures what one dataset costs, so the budgets below follow the real figure and not a fixed
    // number that would go stale when the storage changes.
    const std::size_t each = charged(one, solbargo::testing::emptyGuidRowsStream(2'800'000, 24).size());
    const json::Value four = json::parse(solbargo::testing::amplifyingReply(4)).find("result")->asArray().front();

    // The four datasets together must fit in four times the cost of one, with 4 KiB to spare for
    // small differences.
    EXPECT_EQ(readDataSetList(four, {.memoryBudget = 4 * each + 4096}).count(), 4);
    try {
        // Room for two and a half: the first two pass and the third, at position 2, goes over. If
        // each dataset had a budget of its own, all four would be read.
        readDataSetList(four, {.memoryBudget = 2 * each + each / 2});
        FAIL() << "four datasets went through the budget of two and a half";
    } catch (const BudgetExceeded &e) {
        EXPECT_NE(std::string(e.what()).find("dataset 'Articles2' (position 2)"), std::string::npos) << e.what();
    }
    // A budget smaller than one inflated dataset stops the inflating itself.
    EXPECT_THROW(readDataSetList(one, {.memoryBudget = 1 << 20}), BudgetExceeded);
}

TEST(MemoryBudget, TheNameDictionaryIsCounted)
{
    // 60,000 empty names, under the count the indexes allow, each taking a string's room.
    const std::string stream = solbargo::testing::zeroDictionaryStream(12 + 2 * 60'000);
    MemoryBudget small(std::size_t(1) << 20);
    const std::string message = solbargo::testing::errorOf([&] { readBinaryStorage(stream, "x", {nullptr, &small}); });
    EXPECT_NE(message.find("the datasets need more than the 1048576 bytes"), std::string::npos) << message;
    EXPECT_NE(message.find("in the name dictionary"), std::string::npos) << message;
    // With enough room the same stream gets past the dictionary and fails for another reason,
    // which shows that the first failure came from counting the names.
    MemoryBudget roomy(std::size_t(4) << 20);
    EXPECT_NE(solbargo::testing::errorOf([&] {
                  readBinaryStorage(stream, "x", {nullptr, &roomy});
              }).find("the objects end before the name dictionary"),
              std::string::npos);
}

TEST(MemoryBudget, TheDefaultFitsAMillionArticles)
{
    // The article columns as the business server sends them, designations at full length.
    DataSetBuilder b("Articles");
    b.addColumn("AR_Ref", DataType::dtWideString, 19)
        .addColumn("AR_Design", DataType::dtWideString, 69)
        .addColumn("CL_No1", DataType::dtInt32)
        .addColumn("AS_QteSto", DataType::dtFmtBCD, 0, 24, 6)
        .addColumn("AC_PrixVen", DataType::dtDouble)
        .addColumn("AC_Coef", DataType::dtDouble)
        .addColumn("AR_PrixAch", DataType::dtFmtBCD, 0, 24, 6)
        .addColumn("AR_PrixVen", DataType::dtFmtBCD, 0, 24, 6)
        .addColumn("AR_Photo", DataType::dtWideString, 259)
        .addColumn("ME_Fichier", DataType::dtWideString, 259);
    // Enough rows to make the fixed cost of a dataset negligible in the average, at a fiftieth of
    // the million the test is about.
    constexpr int kRows = 20'000;
    std::vector<std::u16string> texts;
    for (int i = 0; i < kRows; ++i) {
        // Pads the number to seven digits, so each reference has 17 characters and fits the column
        // of 19.
        const QString ref = QStringLiteral("FO-%1-LC/UPC").arg(i, 7, 10, QLatin1Char('0'));
        // The text is longer than the column allows and is cut to 69 characters, the full size of
        // AR_Design.
        const std::u16string design =
            QStringLiteral("Jarretière fibre optique OM4 multimode duplex LC/UPC-SC/APC %1 m, gaine LSZH")
                .arg(i % 90)
                .left(69)
                .toStdU16String();
        const std::u16string photo = QString(ref + QStringLiteral(".jpg")).toStdU16String();
        // Only 900 different sheet names occur, but the references and photo names differ in each
        // row, so sharing equal texts could not explain a good result.
        const std::u16string sheet = QStringLiteral("FT_%1_fibre_optique.pdf").arg(i % 900).toStdU16String();
        const std::u16string refText = ref.toStdU16String();
        const Decimal price = Decimal::fromScaled(1'234'567 + i, 4);
        b.addRow({WideText{refText}, WideText{design}, std::int64_t(989), Decimal::fromScaled(i % 500, 0), 12.5, 1.1,
                  price, price, WideText{photo}, WideText{sheet}});
    }
    const DataSet articles = b.build();
    const json::Value list = writeDataSetListPlain(TFDJSONDataSets({articles}));
    // Adds the inflated stream to the decoded values, as the budget does, and divides by the rows.
    // The division rounds down, by less than one byte a row.
    const std::size_t perRow = charged(list, writeBinaryStorage(articles).size()) / kRows;
    // Scales the average up to a million rows and compares it with the default setting, so raising
    // the cost of a row or lowering that default can make this fail.
    EXPECT_LE(perRow * 1'000'000, std::size_t(DeploymentSettings().maxReplyMemoryBytes)) << perRow << " bytes a row";
}
