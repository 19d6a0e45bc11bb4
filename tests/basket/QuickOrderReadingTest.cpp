/*
 * Checks how a quick order, typed, pasted or read from CSV bytes, becomes references and
 * quantities. rowsOfText and rowsOfCsv first cut the input into rows, or give a problem and no
 * rows at all; linesOfRows then reads the rows, skips a header and marks each malformed line with
 * its own problem. A bad input is thus refused whole, whereas a bad line stays in the list beside
 * the good ones. The tests compare results as one short text per list.
 */
#include "basket/QuickOrderLines.h"
#include "basket/QuickOrderRows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace solbargo;

namespace {

using Problem = QuickOrderLine::Problem;

// What a line reads as: "REF×3", or its problem.
std::string summary(const QuickOrderLines &read)
{
    std::string out;
    for (const QuickOrderLine &line : read.lines) {
        if (!out.empty())
            out += " | ";
        out += line.reference.toStdString();
        // A line with a problem shows the problem in place of its quantity, so an expected text
        // can't hide a number kept from a refused cell.
        switch (line.problem) {
        case Problem::None: out += "×" + std::to_string(line.quantity); break;
        case Problem::NoReference: out += "(no reference)"; break;
        case Problem::BadQuantity: out += "(bad quantity)"; break;
        case Problem::TooManyCells: out += "(too many cells)"; break;
        }
    }
    return out;
}

QuickOrderLines readText(const char *text)
{
    const QuickOrderSource source = rowsOfText(QString::fromUtf8(text));
    // A failed EXPECT lets the function go on and return its lines; ASSERT can't be used in a
    // function that returns a value.
    EXPECT_TRUE(source.problem.isEmpty()) << source.problem.toStdString();
    return linesOfRows(source.rows);
}

} // namespace

TEST(QuickOrderReading, TypedOrPastedLines)
{
    // Separators may change from line to line within one text. "CAB0200 2,5" splits at the space
    // and leaves 2,5 as a bad quantity, while "CAB0200,2,5" splits at both commas and has a cell
    // too many. A space inside a tabbed cell only groups digits: "1 000" is 1000. Quantities go
    // from 1 to 9999, so 0 and 10000 are refused. A repeated reference stays on separate lines
    // here.
    const struct {
        const char *text;
        const char *lines;
        bool header;
    } cases[] = {
        {"CAB0200\t3\ncab0210\t10", "CAB0200×3 | cab0210×10", false}, // from a spreadsheet
        {"CAB0200;3\r\nCAB0210 ; 4 ", "CAB0200×3 | CAB0210×4", false},
        {"CAB0200,3\nCAB0210, 4", "CAB0200×3 | CAB0210×4", false},
        {"  CAB0200    3  \n\n \nCAB0210 4", "CAB0200×3 | CAB0210×4", false},
        {"CAB0200\nCAB0210\t", "CAB0200×1 | CAB0210×1", false}, // a reference alone asks for one
        {"Référence\tQuantité\nCAB0200\t2", "CAB0200×2", true},
        {"Réf.;Qté\nCAB0200;2", "CAB0200×2", true},
        {"Désignation;Qté;Code article\nCâble;4;CAB0260", "CAB0260×4", true}, // columns by their name
        {"CAB0200\t1 000\nCAB0210\t2\u00a0500", "CAB0200×1000 | CAB0210×2500", false},
        // Never turned into another number.
        {"CAB0200 2,5\nCAB0210;0\nCAB0220;-1\nCAB0230;99999999999\nCAB0240;10000\nCAB0250;3x",
         "CAB0200(bad quantity) | CAB0210(bad quantity) | CAB0220(bad quantity) | CAB0230(bad quantity) | "
         "CAB0240(bad quantity) | CAB0250(bad quantity)",
         false},
        {"CAB0200,2,5\nCAB 0200 2", "CAB0200(too many cells) | CAB(too many cells)", false},
        {";5\n\t7", "(no reference) | (no reference)", false},
        {"CAB0200;1\n cab0200 ;2\nCAB0210;1\nCAB0200;x", "CAB0200×1 | cab0200×2 | CAB0210×1 | CAB0200(bad quantity)",
         false},
        {"", "", false},
        {"\n \t \n", "", false},
    };
    for (const auto &c : cases) {
        const QuickOrderLines read = readText(c.text);
        EXPECT_EQ(summary(read), c.lines) << c.text;
        EXPECT_EQ(read.headerSkipped, c.header) << c.text;
    }
}

TEST(QuickOrderReading, EachLineKeepsWhereItStoodAndHowItWasWritten)
{
    const QuickOrderLines read = readText("Réf;Qté\n\nCAB0200;2,5\n  CAB0210 ; 3");
    ASSERT_EQ(read.lines.size(), 2u);
    EXPECT_EQ(read.lines[0].line, 3);
    EXPECT_EQ(read.lines[0].written, QStringLiteral("CAB0200;2,5"));
    EXPECT_EQ(problemText(read.lines[0]), QStringLiteral("Quantité : un nombre entier de 1 à 9999"));
    EXPECT_EQ(read.lines[1].line, 4);
    EXPECT_EQ(read.lines[1].written, QStringLiteral("  CAB0210 ; 3"));
    EXPECT_TRUE(problemText(read.lines[1]).isEmpty());
}

TEST(QuickOrderReading, CsvFilesAsSpreadsheetsSaveThem)
{
    // Some literals are cut in two after an escaped é because the next letter, f, is also a
    // hexadecimal digit and would be taken into the escape.
    const struct {
        std::string bytes;
        const char *lines;
    } cases[] = {
        {"\xEF\xBB\xBFR\xC3\xA9"
         "f\xC3\xA9rence;Quantit\xC3\xA9\r\nCAB0200;2\r\nCAB0210;3\r\n",
         "CAB0200×2 | CAB0210×3"},
        {"R\xE9"
         "f\xE9rence;Qt\xE9\nCAB0200;2\n",
         "CAB0200×2"}, // Windows-1252
        {"ref,qty\n\"A,1\",2\n", "A,1×2"},
        {"\"CAB;0200\";\"1 000\"\n", "CAB;0200×1000"},
        {"\"A\"\"B\";2\n", "A\"B×2"},
        {"\"CAB\n0200\";2\nCAB0210;3", "CAB\n0200×2 | CAB0210×3"},
        {"CAB0200;2;;\n;;;\nCAB0210;3", "CAB0200×2 | CAB0210×3"},
        {"CAB0200\nCAB0210", "CAB0200×1 | CAB0210×1"},
        {"CAB0200;\"2,5\"\n", "CAB0200(bad quantity)"},
    };
    for (const auto &c : cases) {
        const QuickOrderSource source = rowsOfCsv(QByteArray::fromStdString(c.bytes));
        EXPECT_TRUE(source.problem.isEmpty()) << c.bytes << ": " << source.problem.toStdString();
        // Within quotes, a separator or line break belongs to the cell and a doubled quote stands
        // for one. Empty cells at the end of a row don't make it too long, and a row of empty
        // cells gives no line.
        EXPECT_EQ(summary(linesOfRows(source.rows)), c.lines) << c.bytes;
    }
    // A row that spans two lines is found at the line where it starts.
    const QuickOrderSource spanning = rowsOfCsv("\"CAB\n0200\";2\nCAB0210;3");
    ASSERT_EQ(spanning.rows.size(), 2u);
    EXPECT_EQ(spanning.rows[1].line, 3);
}

TEST(QuickOrderReading, WhatCannotBeReadIsSaidAndNothingKept)
{
    // The first case passes its length, 12, since its content holds zero bytes at which a plain C
    // string would end. The last two go just one byte and one row past their limits.
    const struct {
        QByteArray bytes;
        const char *says;
    } cases[] = {
        {QByteArray("PK\x03\x04\0\0binary", 12), "enregistrez la liste au format CSV ou XLSX"},
        {QByteArray("CAB0200;2\n\"CAB0210;3\n"), "guillemets ouverte ligne 2"},
        {QByteArray(MaximumQuickOrderFileBytes + 1, 'A'), "trop gros"},
        {QByteArray("CAB0200;1\n").repeated(MaximumQuickOrderRows + 1), "plus de 10000 lignes"},
    };
    for (const auto &c : cases) {
        const QuickOrderSource source = rowsOfCsv(c.bytes);
        // Nothing is kept even when good rows came first, like CAB0200;2 before the quote left
        // open.
        EXPECT_TRUE(source.rows.empty());
        EXPECT_TRUE(source.problem.contains(QString::fromUtf8(c.says))) << source.problem.toStdString();
    }
    const QuickOrderSource pasted = rowsOfText(QStringLiteral("CAB0200\n").repeated(MaximumQuickOrderRows + 1));
    EXPECT_TRUE(pasted.rows.empty());
    EXPECT_FALSE(pasted.problem.isEmpty());
    // The maximum itself is accepted, and the line break after the last reference doesn't count as
    // one more row.
    EXPECT_EQ(rowsOfText(QStringLiteral("CAB0200\n").repeated(MaximumQuickOrderRows)).rows.size(),
              std::size_t(MaximumQuickOrderRows));
}

TEST(QuickOrderReading, FileTextIsUtf8ElseWindows1252)
{
    // The three leading bytes are the UTF-8 byte order mark, which must not end up in the first
    // cell.
    EXPECT_EQ(textOfFileBytes("\xEF\xBB\xBF\xC3\xA9t\xC3\xA9"), QStringLiteral("été"));
    // A lone 0x80 is not valid UTF-8, so the whole text is read as Windows-1252, where 0x80 is €
    // and 0x9C is œ. 0x81 has no character there and comes through as U+0081.
    EXPECT_EQ(textOfFileBytes("\x80 \x9C\xE9 \x81"), QString::fromUtf8("€ œé \u0081"));
}
