/*
 * Builds the dataset that puts each supported column type through the payload code. everyTypeCases
 * holds the table of types, column settings and values; everyTypeDataSet turns it into one column
 * per entry with a row of values and a row of nulls. The order of the table is the order of the
 * columns, and tests that compare whole rows as text depend on it.
 */
#include "EveryTypeDataSet.h"

#include "server/payload/CellText.h"
#include "server/payload/DataSetBuilder.h"

#include <climits>

namespace solbargo::payload::test {

const std::vector<TypeCase> &everyTypeCases()
{
    // Mixes letters outside ASCII with U+1F600, which takes two UTF-16 units, so the text has 8
    // characters but 9 units.
    static const std::u16string wide = u"\u017C\u00F3\u0142w \u2603 \U0001F600";
    // Each entry gives type, size, precision, scale, the value stored and the value read back. The
    // last two differ where storing changes the value: 0.1 in a single comes back as the nearest
    // float. The byte string states its length of 4, because its first byte is zero and would
    // otherwise end it.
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
        {DataType::dtCurrency, 0, 19, 4, *Decimal::parse("-922337203685477.5808"),
         *Decimal::parse("-922337203685477.5808")},
        {DataType::dtBCD, 0, 10, 2, *Decimal::parse("123.4"), *Decimal::parse("123.40")},
        {DataType::dtFmtBCD, 0, 18, 6, *Decimal::parse("-0.001"), *Decimal::parse("-0.001")},
        {DataType::dtDateTime, 0, 0, 0, *parseDateTime("2024-02-29T23:59:59.999"),
         *parseDateTime("2024-02-29T23:59:59.999")},
        {DataType::dtTime, 0, 0, 0, *parseTime("12:34:56.789"), Time{45296789}},
        {DataType::dtDate, 0, 0, 0, *parseDate("1899-12-30"), Date{693594}},
        {DataType::dtDateTimeStamp, 0, 0, 0, DateTimeStamp{2024, 2, 29, 1, 2, 3, 456},
         DateTimeStamp{2024, 2, 29, 1, 2, 3, 456}},
        {DataType::dtGUID, 0, 0, 0, *parseGuid("{632FD690-23DE-4F16-BFB2-7C48C785E60B}"),
         *parseGuid("{632fd690-23de-4f16-bfb2-7c48c785e60b}")},
        {DataType::dtAnsiString, 20, 0, 0, AnsiText{"caf\xE9"}, AnsiText{"caf\xE9"}},
        {DataType::dtMemo, 0, 0, 0, AnsiText{"line 1\r\nline 2"}, AnsiText{"line 1\r\nline 2"}},
        {DataType::dtHMemo, 0, 0, 0, AnsiText{""}, AnsiText{""}},
        {DataType::dtWideString, 40, 0, 0, WideText{wide}, WideText{wide}},
        {DataType::dtWideMemo, 0, 0, 0, WideText{u"memo"}, WideText{u"memo"}},
        {DataType::dtWideHMemo, 0, 0, 0, WideText{u"h"}, WideText{u"h"}},
        {DataType::dtXML, 0, 0, 0, WideText{u"<a b=\"1\"/>"}, WideText{u"<a b=\"1\"/>"}},
        {DataType::dtByteString, 8, 0, 0, Bytes{std::string_view("\0\1\xFE\xFF", 4)},
         Bytes{std::string_view("\0\1\xFE\xFF", 4)}},
        {DataType::dtBlob, 0, 0, 0, Bytes{"blob"}, Bytes{"blob"}},
        {DataType::dtHBlob, 0, 0, 0, Bytes{"\xFE\xFE"}, Bytes{"\xFE\xFE"}},
        {DataType::dtHBFile, 0, 0, 0, Bytes{"file"}, Bytes{"file"}},
        {DataType::dtParentRowRef, 0, 0, 0, std::int64_t{77}, std::int64_t{77}},
    };
    return cases;
}

DataSet everyTypeDataSet(const std::string &name)
{
    DataSetBuilder b(name);
    std::vector<CellValue> values, nulls;
    for (const auto &c : everyTypeCases()) {
        // Names the column after its type without the first two letters, so dtInt32 becomes
        // "Int32".
        b.addColumn(std::string(dataTypeName(c.type)).substr(2), c.type, c.size, c.precision, c.scale);
        values.push_back(c.value);
        nulls.push_back(Null{});
    }
    // Row 0 holds the values and row 1 the nulls; tests address them by these numbers.
    b.addRow(values).addRow(nulls);
    return b.build();
}

} // namespace solbargo::payload::test
