/*
 * Builds data sets in memory, loads them into a table and checks what the table then reports, with
 * no server involved. Rows go from a builder into a shared list, and the load takes its single
 * data set from that list. The tests cover reading, reloading, refused lists and errors on a
 * closed table. Each test has its own table, but the default QLocale is shared by the whole
 * process, so a test that changes it has to put it back.
 */
#include "server/payload/DataSetBuilder.h"
#include "server/table/TableLoading.h"
#include "tests/support/ErrorText.h"

#include <gtest/gtest.h>

#include <QLocale>

using namespace solbargo;
using payload::DataType;
using payload::WideText;
using solbargo::testing::errorOf;

namespace {

std::shared_ptr<const payload::TFDJSONDataSets> listOf(std::vector<payload::DataSet> dataSets)
{
    return std::make_shared<const payload::TFDJSONDataSets>(std::move(dataSets));
}

// Row i follows from i alone, so expected values can be worked out: row 2 has REF2, price 12.5 * 2
// = 25.0 and quantity 3.5. Odd rows have a photo name and even rows a null, so two rows are enough
// to meet both.
payload::DataSet articles(int rows)
{
    payload::DataSetBuilder b("Articles");
    b.addColumn("AR_Ref", DataType::dtWideString, 18)
        .addColumn("AR_Design", DataType::dtWideString, 69)
        .addColumn("AC_PrixVen", DataType::dtDouble)
        .addColumn("AS_QteSto", DataType::dtFmtBCD, 0, 19, 4)
        .addColumn("AR_Photo", DataType::dtWideString, 50);
    for (int i = 1; i <= rows; ++i) {
        const std::u16string ref = QStringLiteral("REF%1").arg(i).toStdU16String();
        b.addRow({WideText{ref}, WideText{u"Câble RJ45"}, 12.5 * i, *payload::Decimal::parse("3.5000"),
                  i % 2 ? payload::CellValue(WideText{u"photo.jpg"}) : payload::CellValue(payload::Null{})});
    }
    return b.build();
}

} // namespace

TEST(Table, LoadsColumnsAndRowsInServerOrder)
{
    // The decimal comma expected below ("3,5", "12,5") comes from this locale.
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    TFDMemTable table;
    loadSingleDataSet(table, listOf({articles(3)}), ExpectedDataSet::Articles);
    ASSERT_TRUE(table.Active());
    EXPECT_EQ(table.RecordCount(), 3);
    EXPECT_EQ(table.FieldCount(), 5);
    EXPECT_EQ(table.FieldType(3), DataType::dtFmtBCD);
    EXPECT_EQ(table.RecNo(), 1);
    QStringList refs;
    for (table.First(); !table.Eof(); table.Next())
        refs << table.FieldByName(QStringLiteral("ar_ref")).AsString();
    EXPECT_EQ(refs, (QStringList{QStringLiteral("REF1"), QStringLiteral("REF2"), QStringLiteral("REF3")}));

    // Record numbers start at 1. Row 2 is chosen for its null photo and its whole price, which
    // must read as "25" with no decimals.
    table.SetRecNo(2);
    EXPECT_EQ(table.FieldByName(QStringLiteral("Ar_Design")).AsString(), QStringLiteral("Câble RJ45"));
    EXPECT_EQ(table.FieldByName(QStringLiteral("AC_PRIXVEN")).AsFloat(), 25.0);
    EXPECT_EQ(table.FieldByName(QStringLiteral("AC_PrixVen")).AsString(), QStringLiteral("25"));
    EXPECT_EQ(table.FieldByName(QStringLiteral("AS_QteSto")).AsString(), QStringLiteral("3,5"));
    EXPECT_TRUE(table.FieldByName(QStringLiteral("AR_Photo")).IsNull());
    EXPECT_EQ(table.FieldByName(QStringLiteral("AR_Photo")).AsString(), QString());
    EXPECT_TRUE(table.FieldByName(QStringLiteral("AR_Photo")).IsEmptyText());
    table.SetRecNo(1);
    EXPECT_EQ(table.FieldByName(QStringLiteral("AC_PrixVen")).AsString(), QStringLiteral("12,5"));
    for (const char *filled : {"AR_Photo", "AR_Ref", "AC_PrixVen", "AS_QteSto"})
        EXPECT_FALSE(table.FieldByName(QLatin1String(filled)).IsEmptyText()) << filled;
    QLocale::setDefault(QLocale::c());
}

TEST(Table, ASecondLoadReplacesEverything)
{
    TFDMemTable table;
    loadSingleDataSet(table, listOf({articles(5)}), ExpectedDataSet::Articles);
    // One column and no rows, so a field or row left over from the first load would show up below.
    payload::DataSetBuilder b("Clients");
    b.addColumn("CT_NUM", DataType::dtWideString, 17);
    loadSingleDataSet(table, listOf({b.build()}), ExpectedDataSet::CustomerRecord);
    EXPECT_EQ(table.RecordCount(), 0);
    EXPECT_TRUE(table.Eof());
    EXPECT_FALSE(table.HasField(QStringLiteral("AR_Ref")));
    EXPECT_EQ(table.FieldByName(QStringLiteral("CT_NUM")).AsString(), QString()) << "no row reads as empty";
    EXPECT_EQ(table.FieldByName(QStringLiteral("CT_NUM")).AsFloat(), 0.0);
    EXPECT_TRUE(table.FieldByName(QStringLiteral("CT_NUM")).IsEmptyText());
}

TEST(Table, TheLoadersCheckForExactlyOneDataSet)
{
    // The number paired with each kind ends up in its error text: a bad list for Articles must
    // give "(UnitFormMain, ligne 449)".
    const struct {
        ExpectedDataSet expected;
        int line;
    } loaders[] = {{ExpectedDataSet::CustomerRecord, 300},
                   {ExpectedDataSet::Articles, 449},
                   {ExpectedDataSet::DeliveryAddresses, 1328}};
    for (const auto &l : loaders) {
        const std::string expected = "Echec de l'assertion (UnitFormMain, ligne " + std::to_string(l.line) + ")";
        // An empty list, a list of two and a null pointer must all fail with the same message.
        for (auto list :
             {listOf({}), listOf({articles(1), articles(1)}), std::shared_ptr<const payload::TFDJSONDataSets>()}) {
            TFDMemTable table;
            // The good load comes first so that the checks below prove the failed one closed a
            // table that had been open with two rows.
            loadSingleDataSet(table, listOf({articles(2)}), ExpectedDataSet::Articles);
            EXPECT_EQ(errorOf([&] { loadSingleDataSet(table, list, l.expected); }), expected);
            EXPECT_FALSE(table.Active()) << "the table is left closed";
            EXPECT_EQ(table.RecordCount(), 0);
        }
    }
}

TEST(Table, MissingColumnsAndClosedTablesGiveTheirErrors)
{
    TFDMemTable table;
    const std::string closed = "Impossible d'effectuer cette opération sur un ensemble de données fermé";
    // Looking up a field on a table that was never loaded reports the missing field, not the
    // closed table.
    EXPECT_EQ(errorOf([&] { table.FieldByName(QStringLiteral("CT_NUM")); }), "Champ 'CT_NUM' non trouvé");
    EXPECT_EQ(errorOf([&] { table.First(); }), closed);
    EXPECT_EQ(errorOf([&] { table.Next(); }), closed);
    EXPECT_EQ(errorOf([&] { table.SetRecNo(1); }), closed);
    // Unlike the moves above, these two queries answer on a closed table without raising an error.
    EXPECT_EQ(table.RecordCount(), 0);
    EXPECT_TRUE(table.Eof());

    loadSingleDataSet(table, listOf({articles(1)}), ExpectedDataSet::Articles);
    EXPECT_EQ(errorOf([&] { table.FieldByName(QStringLiteral("MDP")); }), "Champ 'MDP' non trouvé");
    // The table has one row, so 2 is just past the end. Any error will do here, as the wording is
    // not fixed.
    EXPECT_NE(errorOf([&] { table.SetRecNo(2); }), "(no error)");
}

TEST(Table, TheTableKeepsItsDataAfterTheListIsReleased)
{
    TFDMemTable table;
    {
        // This is the test's only reference to the list and it ends with the block, so the read of
        // REF2 below must not depend on it.
        auto list = listOf({articles(2)});
        loadSingleDataSet(table, list, ExpectedDataSet::Articles);
    }
    table.Last();
    EXPECT_EQ(table.FieldByName(QStringLiteral("AR_Ref")).AsString(), QStringLiteral("REF2"));
}
