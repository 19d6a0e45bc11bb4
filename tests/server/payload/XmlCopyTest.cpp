// Each real sample holds the same values as its XML copy (the older DATAPACKET form).
#include "Fixtures.h"
#include "server/payload/BinaryStorage.h"
#include "server/payload/CellText.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <map>

using namespace solbargo::payload;
using namespace solbargo::payload::test;

namespace {

using Attributes = std::map<std::string, std::string>;

// Turns entities back into single bytes, so the result can be compared with the 8-bit text of a
// cell.
std::string unescape(const std::string &s)
{
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '&') {
            out.push_back(s[i]);
            continue;
        }
        const std::size_t end = s.find(';', i);
        const std::string entity = s.substr(i + 1, end - i - 1);
        static const std::map<std::string, char> named = {
            {"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''}};
        // Numeric entities are read as decimal and stored in one byte: "&#233;" gives 0xE9. An
        // unknown name makes at() throw, which fails the test instead of comparing wrong text.
        if (entity[0] == '#')
            out.push_back(static_cast<char>(std::stoi(entity.substr(1))));
        else
            out.push_back(named.at(entity));
        // Stops on the semicolon; the loop's own increment steps past it.
        i = end;
    }
    return out;
}

// The attributes of every <tag .../> element, in document order.
std::vector<Attributes> elements(const std::string &xml, const std::string &tag)
{
    std::vector<Attributes> out;
    // The space after the tag keeps "ROW" from matching a longer name such as "ROWDATA". An
    // element is read up to the next "/>", so it must close itself and hold no "/>" in a value.
    for (std::size_t at = xml.find("<" + tag + " "); at != std::string::npos; at = xml.find("<" + tag + " ", at + 1)) {
        const std::string element = xml.substr(at, xml.find("/>", at) - at);
        Attributes attributes;
        for (std::size_t eq = element.find("=\""); eq != std::string::npos; eq = element.find("=\"", eq + 1)) {
            // The name is whatever stands between the last space before the equals sign and the
            // sign itself.
            const std::size_t nameStart = element.rfind(' ', eq) + 1;
            const std::size_t valueEnd = element.find('"', eq + 2);
            attributes[element.substr(nameStart, eq - nameStart)] = unescape(element.substr(eq + 2, valueEnd - eq - 2));
            // Resumes after the closing quote. Otherwise a value ending in "=" would, with that
            // quote, look like the start of another attribute.
            eq = valueEnd;
        }
        out.push_back(std::move(attributes));
    }
    return out;
}

// "19880503T12:00:00000" -> "1988-05-03T12:00:00.000"; "19961130" -> "1996-11-30".
std::string isoFromXml(const std::string &v)
{
    // Works by fixed positions. In the 20-character form, 8 to 16 hold "T12:00:00" and 17 to 19
    // the milliseconds, which follow the seconds without a point.
    std::string iso = v.substr(0, 4) + "-" + v.substr(4, 2) + "-" + v.substr(6, 2);
    if (v.size() > 8)
        iso += v.substr(8, 9) + "." + v.substr(17, 3);
    return iso;
}

// from_chars ignores the locale, so the point is the decimal sign on any machine. Text that does
// not start with a number gives 0.
double numberOf(const std::string &text)
{
    double value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

// Chooses the comparison by the XML field type. If the cell holds another kind of value, std::get
// throws and the test fails.
void expectSameCell(const DataSet &ds, std::size_t row, std::size_t col, const std::string &fieldType,
                    const std::optional<std::string> &xml)
{
    const CellValue cell = ds.cell(row, col);
    const std::string where = ds.column(col).name + " row " + std::to_string(row);
    // A null is an attribute the XML row does not have.
    if (!xml) {
        EXPECT_TRUE(isNull(cell)) << where;
        return;
    }
    // An r8 field may be a Decimal or a double in the binary copy, so this case must come before
    // the plain one. Rounding to four decimals removes the double's noise: 45160.10000000001
    // becomes 451601000 units.
    if (fieldType == "r8" && std::holds_alternative<Decimal>(cell)) {
        // The XML copy keeps the double the money came from ("45160.10000000001").
        EXPECT_EQ(std::get<Decimal>(cell).toScaled(4), std::llround(numberOf(*xml) * 10000)) << where;
    } else if (fieldType == "r8") {
        EXPECT_EQ(std::get<double>(cell), numberOf(*xml)) << where;
    } else if (fieldType == "i4" || fieldType == "i2") {
        // Both integer widths arrive as 64-bit values.
        EXPECT_EQ(std::get<std::int64_t>(cell), std::stoll(*xml)) << where;
    } else if (fieldType == "string") {
        // Compares undecoded bytes, so no code page is involved.
        EXPECT_EQ(std::get<AnsiText>(cell).bytes, *xml) << where;
    } else if (fieldType == "dateTime") {
        // Midnight is written without its time ("19880412").
        const std::string iso = isoFromXml(*xml);
        // Ten characters mean that isoFromXml found a date alone.
        EXPECT_EQ(formatDateTime(std::get<DateTime>(cell)), iso.size() == 10 ? iso + "T00:00:00.000" : iso) << where;
    } else if (fieldType == "date") {
        EXPECT_EQ(formatDate(std::get<Date>(cell)), isoFromXml(*xml)) << where;
    } else if (fieldType == "boolean") {
        EXPECT_EQ(std::get<bool>(cell), *xml == "TRUE") << where;
    } else {
        // An unknown type fails loudly, so that a column cannot go uncompared.
        ADD_FAILURE() << "no comparison for XML field type " << fieldType << " (" << where << ")";
    }
}

} // namespace

TEST(XmlCopy, EverySampleHoldsTheValuesOfItsXmlCopy)
{
    SKIP_WITHOUT_REAL_SAMPLES();
    std::size_t compared = 0;
    for (const char *name : {"country", "nextcust", "orders", "reservat"}) {
        const DataSet ds = readBinaryStorage(fixture(std::string(name) + ".FDS"), name);
        const std::string xml = fixture(std::string(name) + ".xml");
        const auto fields = elements(xml, "FIELD");
        const auto rows = elements(xml, "ROW");
        // These two stop the test on a mismatch, before the loops use the XML counts to index the
        // data set.
        ASSERT_EQ(ds.columnCount(), fields.size()) << name;
        ASSERT_EQ(ds.rowCount(), rows.size()) << name;
        for (std::size_t c = 0; c < fields.size(); ++c) {
            const std::string column = fields[c].at("attrname");
            ASSERT_EQ(ds.column(c).name, column) << name;
            // Money columns are currency in the binary copy, with FireDAC's precision and scale.
            if (fields[c].count("SUBTYPE") && fields[c].at("SUBTYPE") == "Money") {
                EXPECT_EQ(ds.column(c).dataType, DataType::dtCurrency) << column;
            }
            if (fields[c].at("fieldtype") == "string") {
                EXPECT_EQ(ds.column(c).size, std::stoi(fields[c].at("WIDTH"))) << column;
            }
            for (std::size_t r = 0; r < rows.size(); ++r) {
                // Columns are matched by position and name above, but a row's values are looked up
                // by name, since null ones are missing.
                const auto it = rows[r].find(column);
                expectSameCell(ds, r, c, fields[c].at("fieldtype"),
                               it == rows[r].end() ? std::nullopt : std::optional<std::string>(it->second));
                ++compared;
            }
        }
    }
    // If nothing were read from either copy, the counts would agree at 0 and the loops would check
    // nothing; this total rules that out.
    EXPECT_GT(compared, 5000u);
}

TEST(XmlCopy, SpotChecksOfDatesMoneyAndNulls)
{
    SKIP_WITHOUT_REAL_SAMPLES();
    const DataSet orders = readBinaryStorage(fixture("orders.FDS"));
    // Cells are addressed by row, then column, both from 0.
    EXPECT_EQ(formatDateTime(std::get<DateTime>(orders.cell(0, 3))), "1988-05-03T12:00:00.000");
    EXPECT_EQ(std::get<Decimal>(orders.cell(0, 17)).toString(), "1250");
    EXPECT_TRUE(isNull(orders.cell(0, 5))); // ShipToContact
    const DataSet reservat = readBinaryStorage(fixture("reservat.FDS"));
    EXPECT_EQ(formatDate(std::get<Date>(reservat.cell(0, 7))), "1996-11-30");
    // The raw day count of the same cell, so that a mistake in formatDate cannot hide one in the
    // reader.
    EXPECT_EQ(std::get<Date>(reservat.cell(0, 7)).day, 728993);
    EXPECT_EQ(std::get<Decimal>(reservat.cell(1, 4)).toString(), "22.5");
    EXPECT_TRUE(std::get<bool>(reservat.cell(0, 10)));
    EXPECT_EQ(reservat.rowInfo(0).state, RowState::rsUnchanged);
    // stored is a set of flags, tested apart because the state value alone does not show whether
    // this bit is set.
    EXPECT_TRUE(reservat.rowInfo(0).stored & RowInfo::StateStored);
}
