// Workbooks written by libxlsxwriter, the way spreadsheets save them, read back as a quick
// order's rows; archives that are no workbook refused with a sentence.
#include "basket/QuickOrderWorkbook.h"
#include "basket/QuickOrderLines.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <xlsxwriter.h>
#include <zip.h>

#include <functional>
#include <string>

using namespace solbargo;

namespace {

class QuickOrderWorkbook : public testing::Test {
protected:
    QTemporaryDir m_folder;

    QString path(const char *name) const { return m_folder.filePath(QString::fromLatin1(name)); }

    // A workbook written by libxlsxwriter: inline strings in constant memory mode, shared
    // strings otherwise (what most spreadsheets write).
    QString workbook(const char *name, const std::function<void(lxw_workbook *, lxw_worksheet *)> &fill,
                     bool inlineStrings = false)
    {
        const QByteArray file = path(name).toUtf8();
        lxw_workbook_options options{};
        options.constant_memory = inlineStrings ? LXW_TRUE : LXW_FALSE;
        lxw_workbook *book = workbook_new_opt(file.constData(), &options);
        fill(book, workbook_add_worksheet(book, nullptr));
        EXPECT_EQ(workbook_close(book), LXW_NO_ERROR);
        return path(name);
    }

    // A ZIP archive holding one part of that name and content.
    QString archive(const char *name, const char *partName, const QByteArray &content)
    {
        const QByteArray file = path(name).toUtf8();
        int error = 0;
        zip_t *zip = zip_open(file.constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
        zip_source_t *source = zip_source_buffer(zip, content.constData(), zip_uint64_t(content.size()), 0);
        zip_file_add(zip, partName, source, ZIP_FL_OVERWRITE);
        EXPECT_EQ(zip_close(zip), 0);
        return path(name);
    }
};

// The rows as "line: cell|cell" lines.
std::string rowsText(const QuickOrderSource &source)
{
    std::string out;
    for (const QuickOrderRow &row : source.rows)
        out += std::to_string(row.line) + ": " + row.cells.join(u'|').toStdString() + "\n";
    return out;
}

void writeOrderSheet(lxw_workbook *, lxw_worksheet *sheet)
{
    worksheet_write_string(sheet, 0, 0, "Référence", nullptr);
    worksheet_write_string(sheet, 0, 1, "Quantité", nullptr);
    worksheet_write_string(sheet, 1, 0, "CAB0200", nullptr);
    worksheet_write_number(sheet, 1, 1, 3, nullptr);
    worksheet_write_string(sheet, 2, 0, "cab0210", nullptr);
    worksheet_write_formula_num(sheet, 2, 1, "=2*5", nullptr, 10); // the value saved with it
    // Row 4 left empty; a decimal quantity on row 5.
    worksheet_write_string(sheet, 4, 0, "CAB0220", nullptr);
    worksheet_write_number(sheet, 4, 1, 2.5, nullptr);
}

} // namespace

TEST_F(QuickOrderWorkbook, FirstSheetWithSharedOrInlineStrings)
{
    for (const bool inlineStrings : {false, true}) {
        const QuickOrderSource source = rowsOfFile(workbook("order.xlsx", writeOrderSheet, inlineStrings));
        EXPECT_TRUE(source.problem.isEmpty()) << source.detail.toStdString();
        EXPECT_EQ(rowsText(source), "1: Référence|Quantité\n2: CAB0200|3\n3: cab0210|10\n5: CAB0220|2.5\n");
        const QuickOrderLines lines = linesOfRows(source.rows);
        EXPECT_TRUE(lines.headerSkipped);
        ASSERT_EQ(lines.lines.size(), 3u);
        EXPECT_EQ(lines.lines[1].quantity, 10);
        EXPECT_EQ(lines.lines[2].problem, QuickOrderLine::Problem::BadQuantity);
        EXPECT_EQ(lines.lines[2].line, 5);
    }
}

TEST_F(QuickOrderWorkbook, CellsAsTheSheetHoldsThem)
{
    const QString file = workbook("cells.xlsx", [](lxw_workbook *book, lxw_worksheet *sheet) {
        lxw_format *date = workbook_add_format(book);
        format_set_num_format(date, "dd/mm/yyyy");
        lxw_datetime day = {2026, 12, 18, 0, 0, 0};
        worksheet_write_datetime(sheet, 0, 0, &day, date); // a date where a reference should be
        worksheet_write_number(sheet, 0, 1, 4, nullptr);
        worksheet_write_number(sheet, 1, 0, 12345, nullptr); // a reference typed as a number
        worksheet_merge_range(sheet, 2, 0, 2, 1, "CAB0230", nullptr); // merged: the first cell only
        worksheet_write_string(sheet, 3, 2, "CAB0240", nullptr); // a third column
        worksheet_write_string(sheet, 4, 300, "far right", nullptr); // beyond the columns read
        lxw_worksheet *second = workbook_add_worksheet(book, "Autre");
        worksheet_write_string(second, 0, 0, "NOT-READ", nullptr);
    });
    const QuickOrderSource source = rowsOfFile(file);
    EXPECT_TRUE(source.problem.isEmpty()) << source.detail.toStdString();
    EXPECT_EQ(rowsText(source), "1: 46374|4\n2: 12345\n3: CAB0230\n4: ||CAB0240\n");
}

TEST_F(QuickOrderWorkbook, ArchivesThatAreNoWorkbookAreRefused)
{
    const struct {
        QString file;
        const char *detail;
    } cases[] = {
        {archive("other.xlsx", "readme.txt", "not a workbook"), "xl/worksheets/sheet1.xml"},
        {archive("broken.xlsx", "xl/worksheets/sheet1.xml", "<worksheet><sheetData><row><c>"), "sheet1.xml, ligne"},
        // Inflates to more than a part may: refused from what the archive declares.
        {archive("bomb.xlsx", "xl/worksheets/sheet1.xml", QByteArray(17 * 1024 * 1024, ' ')), "octets"},
    };
    for (const auto &c : cases) {
        const QuickOrderSource source = rowsOfFile(c.file);
        EXPECT_TRUE(source.rows.empty());
        EXPECT_TRUE(source.problem.startsWith(QStringLiteral("Ce classeur ne se lit pas"))) << c.detail;
        EXPECT_TRUE(source.detail.contains(QString::fromUtf8(c.detail))) << source.detail.toStdString();
    }

    // A workbook cut short, an old binary workbook, a file that is not there.
    QByteArray whole;
    {
        QFile file(workbook("whole.xlsx", writeOrderSheet));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        whole = file.readAll();
    }
    EXPECT_TRUE(rowsOfWorkbook(whole.left(whole.size() / 2)).problem.startsWith(u"Ce classeur ne se lit pas"));
    QFile old(path("old.xls"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1 rest of an OLE file");
    old.close();
    EXPECT_TRUE(rowsOfFile(old.fileName()).problem.contains(u"XLSX ou CSV"));
    EXPECT_TRUE(rowsOfFile(path("absent.csv")).problem.startsWith(u"Le fichier ne s'ouvre pas"));
}
