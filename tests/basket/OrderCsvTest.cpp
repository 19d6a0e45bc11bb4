/*
 * Pins down the exact bytes of an order exported as CSV: the mark, the header, quoting, number
 * format and line ends. Most checks compare whole outputs with texts written out by hand, using a
 * small helper to build basket lines. The last test instead passes the output through the quick
 * order's reader and compares the cells with the lines it started from.
 */
#include "basket/OrderCsv.h"
#include "basket/QuickOrderRows.h"

#include <gtest/gtest.h>

#include <string>

using namespace solbargo;

namespace {

// The UTF-8 byte order mark, three bytes ahead of the header.
const std::string Bom("\xEF\xBB\xBF");
const std::string Header = "Référence;Désignation;Quantité;Prix unitaire HT;Total HT\r\n";

// Takes the price before the quantity, whereas a row shows the quantity first: 2.5 and 4 come out
// as "4;2,50;10,00".
BasketLine line(const char *reference, const char *designation, double unitPrice, int quantity)
{
    return {.reference = QString::fromUtf8(reference),
            .designation = QString::fromUtf8(designation),
            .unitPrice = unitPrice,
            .quantity = quantity};
}

} // namespace

TEST(OrderCsv, MarkAndHeaderComeFirstEvenForNoLine)
{
    EXPECT_EQ(orderCsv({}).toStdString(), Bom + Header);
}

TEST(OrderCsv, EachLineIsOneRowAsTheOrderShowsIt)
{
    // The total is computed from the unrounded price. For 12.345 times 7 the product 86.415 gives
    // 86,42, while the displayed 12,35 times 7 would give 86,45. When a text needs both
    // protections, the apostrophe goes inside the quotes, as in the HYPERLINK case.
    const struct {
        const char *what;
        BasketLine line;
        const char *row;
    } cases[] = {
        {"plain", line("RJ45-01", "Cordon RJ45 cat. 6 1 m", 2.5, 4), "RJ45-01;Cordon RJ45 cat. 6 1 m;4;2,50;10,00"},
        {"accents in UTF-8", line("FO-LC", "Jarretière LC/LC écran", 12.5, 3),
         "FO-LC;Jarretière LC/LC écran;3;12,50;37,50"},
        {"a separator", line("BOX-2", "Boîtier 2 postes; blanc", 7, 1),
         "BOX-2;\"Boîtier 2 postes; blanc\";1;7,00;7,00"},
        {"quotes doubled", line("CAB-P", "Câble \"plat\" 2 m", 1, 2), "CAB-P;\"Câble \"\"plat\"\" 2 m\";2;1,00;2,00"},
        {"a line break", line("KIT-1", "Kit\nterrain", 3, 1), "KIT-1;\"Kit\nterrain\";1;3,00;3,00"},
        {"CR LF kept", line("KIT-2", "Kit\r\natelier", 3, 1), "KIT-2;\"Kit\r\natelier\";1;3,00;3,00"},
        {"a separator in the reference", line("A;B", "Lot", 1, 1), "\"A;B\";Lot;1;1,00;1,00"},
        // Amounts as the app rounds them: 15 significant digits, then half up to the cent.
        {"binary noise of a product", line("P-095", "Prise", 0.95, 3), "P-095;Prise;3;0,95;2,85"},
        {"a half cent up", line("P-12345", "Patch", 12.345, 7), "P-12345;Patch;7;12,35;86,42"},
        {"up to the next unit", line("P-9995", "Panneau", 9.995, 1), "P-9995;Panneau;1;10,00;10,00"},
        {"no grouping", line("BAIE-42U", "Baie 42U", 1234567.891, 1), "BAIE-42U;Baie 42U;1;1234567,90;1234567,90"},
        {"a free article", line("ECH-0", "Échantillon", 0, 5), "ECH-0;Échantillon;5;0,00;0,00"},
        // Texts a spreadsheet would compute are kept as text.
        {"an equals sign", line("=1+1", "=HYPERLINK(\"http://x.test\")", 1, 1),
         "'=1+1;\"'=HYPERLINK(\"\"http://x.test\"\")\";1;1,00;1,00"},
        {"plus, minus, at", line("+33", "-10 % @SUM", 1, 1), "'+33;'-10 % @SUM;1;1,00;1,00"},
        {"a tab first", line("T", "\tcmd", 1, 1), "T;'\tcmd;1;1,00;1,00"},
        {"a minus inside is text", line("CAB-1", "Câble 1-2 m", 1, 1), "CAB-1;Câble 1-2 m;1;1,00;1,00"},
    };
    for (const auto &c : cases) {
        // Every case is a complete export of one line, so the mark and header are expected each
        // time, and the last row also ends with CR LF.
        EXPECT_EQ(orderCsv({c.line}).toStdString(), Bom + Header + c.row + "\r\n") << c.what;
    }
}

// The order of the basket is kept, and equal references stay apart: the two B lines remain rows of
// 2 and 1 instead of one row of 3.
TEST(OrderCsv, RowsFollowTheOrdersLines)
{
    const std::string csv =
        orderCsv({line("B", "Deux", 2, 2), line("A", "Un", 1, 1), line("B", "Deux", 2, 1)}).toStdString();
    EXPECT_EQ(csv, Bom + Header + "B;Deux;2;2,00;4,00\r\nA;Un;1;1,00;1,00\r\nB;Deux;1;2,00;2,00\r\n");
}

TEST(OrderCsv, ASpreadsheetReaderFindsTheCellsAsWritten)
{
    // Read back by the quick order's own CSV reader, written apart from this writer.
    const std::vector<BasketLine> lines = {line("CAB;1", "Câble \"plat\";\nsur deux lignes", 0.95, 3),
                                           line("RJ45", "Cordon\r\nblindé", 2.5, 12)};
    const QuickOrderSource read = rowsOfCsv(orderCsv(lines));
    ASSERT_EQ(read.problem, QString());
    // Line breaks inside quoted cells must not start new rows, so two lines and the header make
    // three. The test stops here otherwise, as the rows are indexed below.
    ASSERT_EQ(read.rows.size(), 3u);
    // The first cell equals "Référence" exactly, which shows that the reader drops the byte order
    // mark.
    EXPECT_EQ(read.rows[0].cells,
              QStringList({QStringLiteral("Référence"), QStringLiteral("Désignation"), QStringLiteral("Quantité"),
                           QStringLiteral("Prix unitaire HT"), QStringLiteral("Total HT")}));
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // Row 0 is the header, so line i is found in row i + 1.
        const QStringList &cells = read.rows[i + 1].cells;
        ASSERT_EQ(cells.size(), 5) << i;
        EXPECT_EQ(cells[0], lines[i].reference);
        EXPECT_EQ(cells[1], lines[i].designation);
        EXPECT_EQ(cells[2].toInt(), lines[i].quantity);
    }
    EXPECT_EQ(read.rows[1].cells[4], QStringLiteral("2,85"));
    EXPECT_EQ(read.rows[2].cells[4], QStringLiteral("30,00"));
}
