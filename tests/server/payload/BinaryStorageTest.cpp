/*
 * Reads and writes a binary table stream and checks both directions: real samples must be
 * rewritten unchanged apart from padding, and damaged streams must be refused with an error that
 * says what is wrong and where. The samples come from fixture files, while most bad streams are
 * put together with StreamMaker, which can write things in a wrong order or leave them unfinished.
 * readError turns a refusal into text for comparison. The tests rely on the layout: a 12-byte
 * header with the dictionary offset in bytes 8 to 11, then the object tree, then the name
 * dictionary.
 */
#include "server/payload/BinaryStorage.h"
#include "Fixtures.h"
#include "StreamMaker.h"
#include "server/payload/CellText.h"
#include "server/payload/PayloadError.h"
#include "tests/support/HostileReplies.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

using namespace solbargo::payload;
using namespace solbargo::payload::test;

namespace {

// Copies the offset from bytes 8 to 11 of the header in the machine's own byte order. The length
// is not checked, so the caller must pass at least 12 bytes.
std::uint32_t dictionaryOffset(const std::string &stream)
{
    std::uint32_t offset;
    std::memcpy(&offset, stream.data() + 8, 4);
    return offset;
}

// Returns "(no error)" when the read succeeds, so a bad stream that is accepted fails the
// comparison of messages. Only PayloadError is caught; an exception of another type ends the test
// as a failure.
std::string readError(const std::string &bytes)
{
    try {
        readBinaryStorage(bytes, "x");
    } catch (const PayloadError &e) {
        return e.what();
    }
    return "(no error)";
}

} // namespace

TEST(BinaryStorage, EveryFixtureIsRewrittenByteForByte)
{
    SKIP_WITHOUT_REAL_SAMPLES();
    for (const auto &name : allFixtures()) {
        const std::string original = fixture(name);
        const DataSet ds = readBinaryStorage(original, name);
        EXPECT_EQ(withoutPadding(writeBinaryStorage(ds)), withoutPadding(original)) << name;
    }
}

TEST(BinaryStorage, PagpdvHoldsTheValuesItWasSavedWith)
{
    SKIP_WITHOUT_REAL_SAMPLES();
    const DataSet ds = readBinaryStorage(fixture("pagpdv_v16.fds"), "pagpdv");
    EXPECT_EQ(ds.name(), "pagpdv");
    EXPECT_EQ(ds.version(), 16);
    EXPECT_EQ(ds.tableName(), "FDMemTable1");
    // These two checks stop the test on a mismatch, because the lines below index four columns and
    // row 0.
    ASSERT_EQ(ds.columnCount(), 4u);
    ASSERT_EQ(ds.rowCount(), 1u);
    const struct {
        const char *name;
        DataType type;
        int size, precision, scale;
    } columns[] = {{"Ordem", DataType::dtInt16, 0, 0, 0},
                   {"Descr", DataType::dtAnsiString, 200, 0, 0},
                   {"Cancelado", DataType::dtBoolean, 0, 0, 0},
                   {"Valor", DataType::dtCurrency, 0, 19, 4}};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(ds.column(i).name, columns[i].name);
        EXPECT_EQ(ds.column(i).dataType, columns[i].type);
        EXPECT_EQ(ds.column(i).size, columns[i].size);
        EXPECT_EQ(ds.column(i).precision, columns[i].precision);
        EXPECT_EQ(ds.column(i).scale, columns[i].scale);
    }
    // A dtInt16 cell comes back as a 64-bit integer, so it is asked for as std::int64_t and not by
    // the width of its column.
    EXPECT_EQ(std::get<std::int64_t>(ds.cell(0, 0)), 12);
    EXPECT_EQ(std::get<AnsiText>(ds.cell(0, 1)).bytes, "CARTAO DE CREDITO - CREDICARD");
    EXPECT_EQ(std::get<bool>(ds.cell(0, 2)), false);
    // The column's scale of 4 does not show in the text: it is 123456.78, not 123456.7800.
    EXPECT_EQ(std::get<Decimal>(ds.cell(0, 3)).toString(), "123456.78");
    EXPECT_DOUBLE_EQ(std::get<Decimal>(ds.cell(0, 3)).toDouble(), 123456.78);
}

TEST(BinaryStorage, WorktypesHoldsGuidsWideTextAndNulls)
{
    SKIP_WITHOUT_REAL_SAMPLES();
    const DataSet ds = readBinaryStorage(fixture("worktypes_v15.fds"));
    EXPECT_EQ(ds.version(), 15);
    ASSERT_EQ(ds.rowCount(), 9u);
    EXPECT_EQ(ds.column(1).dataType, DataType::dtGUID);
    EXPECT_EQ(ds.column(2).size, 128);
    EXPECT_EQ(std::get<std::int64_t>(ds.cell(0, 0)), 1);
    EXPECT_EQ(formatGuid(std::get<Guid>(ds.cell(0, 1))), "{632FD690-23DE-4F16-BFB2-7C48C785E60B}");
    EXPECT_EQ(std::get<WideText>(ds.cell(0, 2)).text, u"Cruise");
    // Column 3 is null in every row and column 2 in none, so a null that slips to the neighbouring
    // column is noticed.
    for (std::size_t r = 0; r < ds.rowCount(); ++r) {
        EXPECT_TRUE(isNull(ds.cell(r, 3))) << r;
        EXPECT_FALSE(isNull(ds.cell(r, 2))) << r;
    }
}

TEST(BinaryStorage, AStreamCutShortAnywhereIsRefused)
{
    SKIP_WITHOUT_REAL_SAMPLES();
    for (const auto &name : allFixtures()) {
        const std::string whole = fixture(name);
        const std::uint32_t dictionary = dictionaryOffset(whole);
        const std::string names = whole.substr(dictionary);
        // The header still points at the old dictionary offset in these prefixes, and cuts below
        // 12 do not even leave a whole header. The full length is left out because that stream is
        // valid.
        for (std::size_t cut = 0; cut < whole.size(); ++cut)
            EXPECT_THROW(readBinaryStorage(std::string_view(whole).substr(0, cut)), PayloadError)
                << name << " prefix " << cut;
        // The object tree cut at every byte, with the dictionary still behind it.
        for (std::uint32_t end = 12; end < dictionary; ++end) {
            std::string cut = whole.substr(0, end) + names;
            // The offset field must follow the cut, or it would still point to where the names
            // used to be. With the dictionary at 500 and a cut at 100, the field changes from 500
            // to 100.
            std::memcpy(cut.data() + 8, &end, 4);
            const std::string message = readError(cut);
            EXPECT_NE(message.find(" at byte "), std::string::npos) << name << " cut at " << end << ": " << message;
        }
    }
}

TEST(BinaryStorage, TheTruncatedRowIsNamed)
{
    StreamMaker s;
    openTable(s, {{"A", "dtInt32"}, {"B", "dtWideString"}});
    // Column A is complete, but B gets only its index and a length of 1000. The row and the
    // objects around it stay open, so nothing lies between that length and the dictionary.
    s.begin("Row").begin("Original").value<std::int32_t>(0, 7).put<std::uint16_t>(1).put<std::uint32_t>(1000);
    const std::string bytes = s.bytes();
    // The last six bytes before the dictionary are the two-byte index and the four-byte length.
    // The error points at the length, hence at + 2 below.
    const std::size_t at = dictionaryOffset(bytes) - 6; // the column index of B
    EXPECT_EQ(readError(bytes),
              "value length 1000 runs past the end (0 bytes left) in row 0, column 'B' of table 'T' at byte "
                  + std::to_string(at + 2));
}

TEST(BinaryStorage, BadStreamsGiveAClearError)
{
    using Make = std::function<std::string()>;
    auto table = [](const std::vector<std::pair<std::string, std::string>> &columns,
                    const std::function<void(StreamMaker &)> &rows, std::uint16_t version = 16) {
        StreamMaker s(version);
        openTable(s, columns);
        rows(s);
        return closeTable(s).bytes();
    };
    // props writes directly into the Manager, ahead of the TableList. The four end calls then
    // close ColumnList, Table, TableList and Manager. A lower version lets a case use a property
    // that such streams do not store.
    auto manager = [](const std::function<void(StreamMaker &)> &props, std::uint16_t version = 16) {
        StreamMaker s(version);
        s.begin("Manager");
        props(s);
        s.begin("TableList").begin("Table").begin("ColumnList").end().end().end().end();
        return s.bytes();
    };
    const std::vector<std::pair<std::string, std::string>> ab = {{"A", "dtInt32"}, {"B", "dtWideString"}};
    const struct {
        const char *what;
        Make make;
        const char *expected;
    } cases[] = {
        {"short header", [] { return std::string("ADBS\x10\0", 6); }, "shorter than its 12-byte header"},
        {"other signature",
         [] {
             std::string b = StreamMaker().bytes();
             // The signature's fourth byte changes from 53 to 58 hex, which the message has to
             // show.
             b[3] = 'X';
             return b;
         },
         "signature 41 44 42 58"},
        {"newer version", [] { return StreamMaker(17).bytes(); }, "unsupported stream version 17"},
        {"older version", [] { return StreamMaker(4).bytes(); }, "unsupported stream version 4"},
        {"dictionary offset past the end",
         [] {
             std::string b = StreamMaker().bytes();
             // Byte 9 is the second lowest of the little-endian offset, so the offset becomes at
             // least 0x7F00 = 32512, far beyond this short stream.
             b[9] = 0x7F;
             return b;
         },
         "outside the stream"},
        {"odd dictionary entry", [] { return StreamMaker().bytes() + std::string("\x03\0abc", 5); },
         "odd byte count 3"},
        {"unknown property", [&] { return manager([](StreamMaker &s) { s.boolean("Colour", true); }); },
         "unknown property 'Colour'"},
        {"property of another object", [&] { return manager([](StreamMaker &s) { s.integer("SourceID", 1); }); },
         "property 'SourceID' does not belong in a Manager object"},
        {"property of a later version",
         [&] { return manager([](StreamMaker &s) { s.boolean("CheckPrecision", true); }, 11); },
         "not stored by version 11 streams"},
        {"property stored twice",
         [&] {
             return manager([](StreamMaker &s) { s.boolean("CaseSensitive", true).boolean("CaseSensitive", true); });
         },
         "stored twice"},
        {"dictionary index out of range", [&] { return manager([](StreamMaker &s) { s.put<std::uint16_t>(999); }); },
         "index 999 out of range"},
        {"string past the end",
         [&] { return manager([](StreamMaker &s) { s.name("Name").put<std::uint32_t>(0x7FFFFFF0); }); },
         "length 2147483632 of property 'Name' runs past the end"},
        {"first object not the Manager",
         [] {
             StreamMaker s;
             s.begin("Table").end();
             return s.bytes();
         },
         "expected object 'Manager', found 'Table'"},
        {"unknown data type",
         [&] {
             return table({{"A", "dtFancy"}}, [](StreamMaker &) {});
         },
         "unknown data type 'dtFancy'"},
        {"nested data type",
         [&] {
             return table({{"A", "dtRowSetRef"}}, [](StreamMaker &) {});
         },
         "dtRowSetRef: nested data is not supported"},
        {"interval data type",
         [&] {
             return table({{"A", "dtTimeIntervalDS"}}, [](StreamMaker &) {});
         },
         "interval values are not supported"},
        {"column without a type",
         [] {
             StreamMaker s;
             // The Column ends with nothing but a Name. The outer objects can stay open, because
             // the reader gives up on the column first.
             s.begin("Manager")
                 .begin("TableList")
                 .begin("Table")
                 .begin("ColumnList")
                 .begin("Column")
                 .string("Name", u"A")
                 .end();
             return s.bytes();
         },
         "column 'A' has no DataType"},
        {"unknown row state",
         [&] { return table(ab, [](StreamMaker &s) { s.begin("Row").enumeration("RowState", "rsHappy").end(); }); },
         "unknown row state 'rsHappy'"},
        {"row properties out of order",
         [&] {
             return table(ab, [](StreamMaker &s) {
                 // RowID has to come before RowState, so it is the second property that gets
                 // refused.
                 s.begin("Row").enumeration("RowState", "rsUnchanged").longWord("RowID", 1).end();
             });
         },
         "row property 'RowID' out of order"},
        {"row versions out of order",
         [&] {
             // Original has to be stored before Current when a row has both.
             return table(ab,
                          [](StreamMaker &s) { s.begin("Row").begin("Current").end().begin("Original").end().end(); });
         },
         "row object 'Original' out of order"},
        {"column values out of order",
         [&] {
             return table(ab, [](StreamMaker &s) {
                 // Values must come in rising column order, so column 0 is refused once column 1
                 // has been read. The message names both columns.
                 s.begin("Row").begin("Original").text(1, u"x").value<std::int32_t>(0, 1).end().end();
             });
         },
         "column value out of order (stored after column 'B') in row 0, column 'A'"},
        {"column value repeated",
         [&] {
             return table(ab, [](StreamMaker &s) {
                 // An equal index fails the same order check, so the indexes must strictly rise
                 // and a column cannot be given twice.
                 s.begin("Row").begin("Original").value<std::int32_t>(0, 1).value<std::int32_t>(0, 2).end().end();
             });
         },
         "column value out of order"},
        {"column index out of range",
         [&] {
             return table(
                 ab, [](StreamMaker &s) { s.begin("Row").begin("Original").value<std::int32_t>(7, 1).end().end(); });
         },
         "column index 7 out of range (2 columns)"},
        {"odd UTF-16 byte count",
         [&] {
             return table(ab, [](StreamMaker &s) {
                 // Index, byte count and bytes are written one by one, since a UTF-16 literal
                 // could not produce a count of 3.
                 s.begin("Row").begin("Original").put<std::uint16_t>(1).put<std::uint32_t>(3).raw("abc").end().end();
             });
         },
         "odd byte count 3 for UTF-16 text"},
        {"BCD nibble not a digit",
         [&] {
             return table({{"A", "dtBCD"}}, [](StreamMaker &s) {
                 // The last byte, 1A, has the low nibble A, which is 10 and therefore not a
                 // decimal digit.
                 s.begin("Row")
                     .begin("Original")
                     .put<std::uint16_t>(0)
                     .raw(std::string("\x03\x02\x00\x1A", 4))
                     .end()
                     .end();
             });
         },
         "nibble that is not a digit"},
        {"objects nested too deep",
         [&] {
             // A single Exception in a Row is within the limit, as the next case shows by getting
             // as far as its member check. The second one goes too deep.
             return table(
                 ab, [](StreamMaker &s) { s.begin("Row").begin("Exception").begin("Exception").end().end().end(); });
         },
         "objects nested deeper than 6 levels"},
        {"exception with members",
         [&] {
             return table(
                 ab, [](StreamMaker &s) { s.begin("Row").begin("Exception").boolean("Nested", true).end().end(); });
         },
         "Exception with members is not supported"},
        {"constraints with members",
         [] {
             StreamMaker s;
             s.begin("Manager")
                 .begin("TableList")
                 .begin("Table")
                 .begin("ColumnList")
                 .end()
                 .begin("ConstraintList")
                 .begin("Constraint")
                 .end();
             return s.bytes();
         },
         "ConstraintList with members is not supported"},
        {"views with members",
         [] {
             StreamMaker s;
             // A plain property inside the ViewList already counts as a member; it does not take a
             // nested object.
             s.begin("Manager")
                 .begin("TableList")
                 .begin("Table")
                 .begin("ColumnList")
                 .end()
                 .begin("ViewList")
                 .boolean("Enforce", true);
             return s.bytes();
         },
         "ViewList with members is not supported"},
        {"relations with members",
         [] {
             StreamMaker s;
             // Three end calls close ColumnList, Table and TableList, so the RelationList lies in
             // the Manager and not in the table.
             s.begin("Manager")
                 .begin("TableList")
                 .begin("Table")
                 .begin("ColumnList")
                 .end()
                 .end()
                 .end()
                 .begin("RelationList")
                 .begin("Relation");
             return s.bytes();
         },
         "RelationList with members is not supported"},
        {"two tables",
         [] {
             StreamMaker s;
             // The first Table is closed before the second begins, so the two are siblings in one
             // TableList and not nested.
             s.begin("Manager").begin("TableList").begin("Table").begin("ColumnList").end().end().begin("Table").end();
             return s.bytes();
         },
         "more than one table"},
        {"bytes after the Manager",
         [] {
             StreamMaker s;
             // The fourth end call closes the Manager, so the extra byte lies between the finished
             // tree and the dictionary.
             s.begin("Manager")
                 .begin("TableList")
                 .begin("Table")
                 .begin("ColumnList")
                 .end()
                 .end()
                 .end()
                 .end()
                 .raw("\x01");
             return s.bytes();
         },
         "1 unexpected bytes after the Manager object"},
        {"unknown object",
         [] {
             StreamMaker s;
             s.begin("Manager").begin("TableList").begin("Table").begin("ColumnList").end().begin("Gadgets").end();
             return s.bytes();
         },
         "unexpected object 'Gadgets' in Table"},
    };
    // Besides its own text, each message must give a position. A new case whose error lacks " at
    // byte " fails here even if the text matches.
    for (const auto &c : cases) {
        const std::string message = readError(c.make());
        EXPECT_NE(message.find(c.expected), std::string::npos) << c.what << ": " << message;
        EXPECT_NE(message.find(" at byte "), std::string::npos) << c.what << ": " << message;
    }
}

TEST(BinaryStorage, FillerEntriesOfALongDictionaryNameNothing)
{
    // Names past index 255 are reached through the filler entries 254 and 255.
    StreamMaker s;
    s.begin("Manager");
    // Registering these names now keeps their indexes low; the begin calls further down then reuse
    // them instead of adding names behind the fillers.
    for (const char *object : {"TableList", "Table", "ColumnList"})
        s.id(object);
    // Manager and the three names above take indexes 0 to 3, the 250 spares take 4 to 253, and the
    // fillers take 254 and 255. UpdatesRegistry thus becomes 256.
    s.pad(254 - 4, "spare").pad(1, "<end>").pad(1, "<begin>");
    s.boolean("UpdatesRegistry", true);
    s.begin("TableList").begin("Table").begin("ColumnList").end().end().end().end();
    const DataSet ds = readBinaryStorage(s.bytes());
    // The fallback is false, so a true result can only come from the stream.
    EXPECT_TRUE(boolProperty(ds.content().manager, "UpdatesRegistry", false));

    StreamMaker bad;
    // With 300 spare names index 254 does exist, so it is refused for being a filler and not for
    // being out of range.
    bad.begin("Manager").pad(300, "spare").raw("\xFF\xFE").end().end();
    EXPECT_NE(readError(bad.bytes()).find("name dictionary index 254 is a filler entry"), std::string::npos);
}

TEST(BinaryStorage, ADictionaryHoldsNoMoreNamesThanItsIndexesReach)
{
    // Zeros where the dictionary lies read as empty names, one every two bytes: 65,536 of
    // them are read (and the stream is then found to have no objects), one more is refused.
    const std::string full = solbargo::testing::zeroDictionaryStream(12 + 2 * 0x10000);
    EXPECT_NE(readError(full).find("the objects end before the name dictionary"), std::string::npos) << readError(full);
    // A 16-bit index ends at 65535, so nothing could refer to a 65537th name. The error points to
    // where that name starts, 12 + 131072 = 131084.
    const std::string past = solbargo::testing::zeroDictionaryStream(12 + 2 * 0x10001);
    EXPECT_EQ(readError(past), "name dictionary holds more than 65536 names, more than its 16-bit indexes can name "
                               "in the name dictionary at byte "
                                   + std::to_string(12 + 2 * 0x10000));
    // 31 MiB of zeros, as a 46 KB reply carries them: refused just as early.
    EXPECT_NE(readError(solbargo::testing::zeroDictionaryStream(std::size_t(31) << 20)).find("more than 65536 names"),
              std::string::npos);
}

TEST(BinaryStorage, OlderVersionsKeepTheirRules)
{
    // Version 11 stores a journal with Changes; version 10 has none, so a Changes object is
    // an unknown member there.
    auto stream = [](std::uint16_t version) {
        StreamMaker s(version);
        s.begin("Manager").begin("TableList").begin("Table").begin("ColumnList").end().end().end();
        s.begin("UpdatesJournal").longWord("SavePoint", 3).begin("Changes").end().end().end();
        return s.bytes();
    };
    // The journal's property list holds SavePoint alone; the Changes object is accepted but does
    // not appear in it.
    EXPECT_EQ(readBinaryStorage(stream(11)).content().journal, (PropertyList{{"SavePoint", std::uint32_t{3}}}));
    EXPECT_NE(readError(stream(10)).find("unexpected object 'Changes' in UpdatesJournal"), std::string::npos);
    // Since Changes is not among the properties, the writer has to produce that object itself for
    // a version 11 stream.
    EXPECT_EQ(withoutPadding(writeBinaryStorage(readBinaryStorage(stream(11)))), withoutPadding(stream(11)));
}

TEST(BinaryStorage, EmptyRowsCannotClaimUnboundedMemory)
{
    // 5000 columns and 1000 rows without values: a 70 KB stream that would ask for five
    // million value slots.
    StreamMaker s;
    std::vector<std::pair<std::string, std::string>> columns(5000, {"g", "dtGUID"});
    openTable(s, columns);
    for (int r = 0; r < 1000; ++r)
        s.begin("Row").begin("Original").end().end();
    // The limit depends on the size of the stream, as the message shows, and is not a fixed number
    // of rows.
    EXPECT_NE(readError(closeTable(s).bytes()).find("more row versions than a stream of"), std::string::npos);
}
