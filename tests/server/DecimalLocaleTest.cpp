// Decimal cells read the same whatever the C library's locale: a French locale once
// turned 1.65 into 1 because the conversion stopped at the ".".
#include "server/json/JsonValue.h"
#include "server/payload/DataSetBuilder.h"
#include "server/payload/DataSetCsv.h"
#include "server/payload/DataSetJson.h"
#include "server/payload/DataSetList.h"
#include "server/table/TableLoading.h"

#include <gtest/gtest.h>

#include <charconv>
#include <clocale>
#include <cstdlib>
#include <string>

using namespace solbargo;
using payload::DataType;
using payload::Decimal;

namespace {

struct DecimalCase {
    const char *text; // the value as the server stores it
    int scale; // of its column
};

// Scales 0 to 4, negative, large, and the list prices of the demo catalogue.
constexpr DecimalCase Cases[] = {
    {"1.65", 4},    {"56.1", 4},           {"75.9", 4},
    {"9.9", 4},     {"1234", 0},           {"-17", 0},
    {"0.5", 1},     {"-0.05", 2},          {"3.14", 2},
    {"0.001", 3},   {"-123.456", 3},       {"0.0001", 4},
    {"-9.9999", 4}, {"123456789.1234", 4}, {"-922337203685477.5807", 4},
    {"0", 4},
};

// std::from_chars takes no notice of the C locale, so the expected number stays right while fr_FR
// or de_DE is in force. strtod would stop at the "." here too and agree with the very mistake
// these tests look for.
double expectedValue(const char *text)
{
    double value = 0;
    std::from_chars(text, text + std::char_traits<char>::length(text), value);
    return value;
}

// One row in which cell i belongs to column Vi and holds Cases[i], an order the tests rely on when
// they look values up by index. Each text in Cases must parse, since the result is dereferenced at
// once.
payload::DataSet decimalsDataSet()
{
    payload::DataSetBuilder builder("Articles");
    int index = 0;
    for (const DecimalCase &c : Cases) {
        const std::string name = "V" + std::to_string(index++);
        // index was already raised on the line above, so V0 sees 1 and becomes dtFmtBCD, V1 sees 2
        // and becomes dtBCD: the two decimal types alternate over the cases.
        builder.addColumn(name, index % 2 ? DataType::dtFmtBCD : DataType::dtBCD, 0, 19, c.scale);
    }
    std::vector<payload::CellValue> row;
    for (const DecimalCase &c : Cases)
        row.push_back(*Decimal::parse(c.text));
    builder.addRow(row);
    return builder.build();
}

class DecimalUnderLocale : public ::testing::TestWithParam<const char *> {
protected:
    // googletest leaves out the test body after a fatal failure or a skip in SetUp, yet still runs
    // TearDown.
    void SetUp() override
    {
        // The test run makes the locales (SOLBARGO_LOCALES_MADE): there a missing one is a fault.
        if (!std::setlocale(LC_ALL, GetParam())) {
            if (std::getenv("SOLBARGO_LOCALES_MADE"))
                FAIL() << "locale " << GetParam() << " is missing though scripts/install-deps.sh made it";
            GTEST_SKIP() << "locale " << GetParam() << " is not installed here (scripts/install-deps.sh makes it)";
        }
    }
    // The locale belongs to the whole process, so without this the next tests would run under it.
    void TearDown() override { std::setlocale(LC_ALL, "C"); }
};

} // namespace

TEST_P(DecimalUnderLocale, ReadsTheSameNumberFromTheWireAndTheJsonForm)
{
    const payload::DataSet sent = decimalsDataSet();
    auto list = std::make_shared<const payload::TFDJSONDataSets>(
        std::vector<payload::DataSet>{payload::decodeDataSet(payload::encodeDataSet(sent), "Articles")});

    TFDMemTable table;
    loadSingleDataSet(table, list, ExpectedDataSet::Articles);
    for (std::size_t i = 0; i < std::size(Cases); ++i) {
        const QString column = QStringLiteral("V%1").arg(i);
        // The comparison is exact: 1.65 has to arrive as the very double from_chars gives, where a
        // read cut at the "." would give 1.
        EXPECT_EQ(table.FieldByName(column).AsFloat(), expectedValue(Cases[i].text)) << Cases[i].text;
        EXPECT_EQ(Decimal::parse(Cases[i].text)->toDouble(), expectedValue(Cases[i].text)) << Cases[i].text;
    }

    // The JSON and CSV forms write the values with a "." and read them back unchanged.
    const json::Value document = payload::dataSetsToJson(*list);
    const payload::TFDJSONDataSets back = payload::dataSetsFromJson(document);
    for (std::size_t i = 0; i < std::size(Cases); ++i)
        EXPECT_EQ(std::get<Decimal>(back.dataSet(0).cell(0, i)).toString(), Cases[i].text);
    const std::string csv = payload::dataSetsToCsv(*list);
    EXPECT_NE(csv.find("1.65"), std::string::npos) << csv;
    EXPECT_EQ(csv.find("1,65"), std::string::npos) << csv;
}

TEST_P(DecimalUnderLocale, SingleColumnsKeepTheirShortestForm)
{
    payload::DataSetBuilder builder("Values");
    builder.addColumn("S", DataType::dtSingle);
    builder.addRow({0.1});
    const std::string text = json::write(payload::dataSetsToJson(payload::TFDJSONDataSets({builder.build()})));
    // A float 0.1 widened to double prints as 0.10000000149011612, which also contains "0.1"; it
    // is the next check that rejects it.
    EXPECT_NE(text.find("0.1"), std::string::npos) << text;
    EXPECT_EQ(text.find("0.1000"), std::string::npos) << text;
}

INSTANTIATE_TEST_SUITE_P(Locales, DecimalUnderLocale, ::testing::Values("C", "fr_FR.UTF-8", "de_DE.UTF-8"),
                         [](const auto &info) {
                             // googletest wants only letters, digits and underscores in a test
                             // name, so fr_FR.UTF-8 becomes fr_FR_UTF_8. The cast keeps isalnum
                             // from getting a negative char, which is undefined.
                             std::string name = info.param;
                             for (char &c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c)))
                                     c = '_';
                             return name;
                         });
