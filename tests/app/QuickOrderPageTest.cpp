// "Commande rapide" against the real demo server: a paste of good, unknown, malformed and
// repeated lines; a CSV file and a workbook; what cannot be read.

#include "DemoWindow.h"
#include "app/list/ItemListView.h"
#include "app/pages/ItemLayouts.h"
#include "app/widgets/NoteLabel.h"

#include <QFile>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <xlsxwriter.h>

using namespace solbargo;

// Each test opens the page with openQuickOrder(), gives it lines by the edit or by a file, waits
// for the check, and reads the basket last, because basketLines() leaves the page.
class QuickOrderPageTest : public DemoFixture {
    Q_OBJECT

private slots:
    void pastedLinesAreCheckedThenTheGoodOnesAdded();
    void aCsvFileAndAWorkbook_data();
    void aCsvFileAndAWorkbook();
    void whatCannotBeReadIsSaidAndNothingAdded();

private:
    QListWidget *results() { return m_window->find<QListWidget>("quickOrderResultList"); }
    QPlainTextEdit *edit() { return m_window->find<QPlainTextEdit>("quickOrderEdit"); }
    // Signs in as rbs-achats and opens the quick order from the categories page.
    void openQuickOrder();
    // Waits until the check has listed that many results.
    [[nodiscard]] bool waitForResults(int count);
    // The basket's lines as "REF×quantity P.U", in order.
    QStringList basketLines();

    // One folder serves all the tests and data rows, which therefore use different file names; it
    // is deleted with the test object.
    QTemporaryDir m_files;
};

void QuickOrderPageTest::openQuickOrder()
{
    m_window->signIn(QStringLiteral("rbs-achats"), QStringLiteral("Fibre2024"));
    QCOMPARE(m_window->page(), Page::Categories);
    m_window->tap("quickOrderLink");
    QVERIFY(m_window->settle());
    QCOMPARE(m_window->page(), Page::QuickOrder);
}

bool QuickOrderPageTest::waitForResults(int count)
{
    // The count alone is not enough: the check button must also be enabled again. The wait is of
    // no use for a count of 0, which an untouched list satisfies before any check has run.
    return QTest::qWaitFor(
        [this, count] {
            return results()->count() == count && m_window->find<QPushButton>("checkLinesButton")->isEnabled();
        },
        20000);
}

QStringList QuickOrderPageTest::basketLines()
{
    // This leaves the quick order, so whatever a test wants to read from that page must be read
    // before.
    m_window->backToCategories();
    m_window->openBasket();
    QStringList lines;
    ItemListModel &items = m_window->basketList()->items();
    for (int i = 0; i < items.count(); ++i) {
        const ListItem line = items.item(i);
        lines.append(line.text(BasketPart::Reference) + u' ' + line.text(BasketPart::QuantityText) + u' '
                     + line.text(BasketPart::UnitPrice));
    }
    return lines;
}

void QuickOrderPageTest::pastedLinesAreCheckedThenTheGoodOnesAdded()
{
    openQuickOrder();
    edit()->setPlainText(QStringLiteral("Réf\tQté\n"
                                        "CAB0200\t3\n"
                                        "NOPE-01\t2\n"
                                        "CAB0210\t2,5\n"
                                        " cab0200 \t4\n"
                                        "CAB0210\t40\n"));
    m_window->tap("checkLinesButton");
    QVERIFY(waitForResults(5));
    const QStringList expected = {
        QStringLiteral("Ligne 2 · CAB0200 × 7\nCordon RJ45 Cat5e F/UTP 1 m · P.U: 0,95 € · Stock: 174"),
        QStringLiteral("Ligne 3 · NOPE-01\t2\nRéférence inconnue du catalogue"),
        QStringLiteral("Ligne 4 · CAB0210\t2,5\nQuantité : un nombre entier de 1 à 9999"),
        QStringLiteral("Ligne 5 · CAB0200 × 4 : ajouté à la ligne 2"),
        QStringLiteral("Ligne 6 · CAB0210 × 40\nCordon RJ45 Cat5e F/UTP 2 m · P.U: 1,35 € · Stock: 31 · au-delà du "
                       "stock"),
    };
    for (int i = 0; i < expected.size(); ++i)
        QCOMPARE(results()->item(i)->text(), expected[i]);
    QCOMPARE(m_window->find<QLabel>("quickOrderSummaryLabel")->text(),
             QStringLiteral("2 article(s) à ajouter · 2 ligne(s) à corriger"));

    m_window->tap("addLinesButton");
    QCOMPARE(m_window->find<NoteLabel>("noteLabel")->text(), QStringLiteral("2 article(s) ajouté(s) au panier"));
    // What is left to mend stays, as written.
    QCOMPARE(edit()->toPlainText(), QStringLiteral("NOPE-01\t2\nCAB0210\t2,5"));
    // Only lines to mend are left, so a second tap cannot add the same articles again.
    QVERIFY(!m_window->find<QPushButton>("addLinesButton")->isEnabled());
    QCOMPARE(basketLines(), QStringList({QStringLiteral("CAB0200 Qté: 7 P.U: 0,95 €"),
                                         QStringLiteral("CAB0210 Qté: 40 P.U: 1,35 €")}));
}

void QuickOrderPageTest::aCsvFileAndAWorkbook_data()
{
    QTest::addColumn<bool>("workbook");
    QTest::newRow("CSV, Windows-1252, semicolons") << false;
    QTest::newRow("XLSX, columns by their names") << true;
}

void QuickOrderPageTest::aCsvFileAndAWorkbook()
{
    QFETCH(bool, workbook);
    QString path;
    if (workbook) {
        path = m_files.filePath(QStringLiteral("chantier.xlsx"));
        lxw_workbook *book = workbook_new(path.toUtf8().constData());
        lxw_worksheet *sheet = workbook_add_worksheet(book, nullptr);
        // The reference is in the third column, after the quantity, so reading the columns by
        // position would fail; only the headings tell which is which.
        worksheet_write_string(sheet, 0, 0, "Désignation", nullptr);
        worksheet_write_string(sheet, 0, 1, "Quantité", nullptr);
        worksheet_write_string(sheet, 0, 2, "Code article", nullptr);
        worksheet_write_string(sheet, 1, 0, "Cordon 1 m", nullptr);
        // A number cell, not text: it must come out as the whole number 12.
        worksheet_write_number(sheet, 1, 1, 12, nullptr);
        worksheet_write_string(sheet, 1, 2, "CAB0200", nullptr);
        worksheet_write_string(sheet, 2, 0, "Cordon 2 m", nullptr);
        // libxlsxwriter does not calculate formulas; the result 6 is stored beside the formula,
        // and that is what the reader is expected to find.
        worksheet_write_formula_num(sheet, 2, 1, "=2*3", nullptr, 6);
        worksheet_write_string(sheet, 2, 2, "cab0210", nullptr);
        // Closing is what writes the file to disk and frees the workbook, so it must come before
        // the page opens it.
        QCOMPARE(workbook_close(book), LXW_NO_ERROR);
    } else {
        path = m_files.filePath(QStringLiteral("chantier.csv"));
        // The file is closed, and its data written out, when it goes out of scope at the end of
        // this branch, before the page reads it.
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The literal is cut after \xE9 because a hexadecimal escape takes in every hexadecimal
        // digit that follows, and "f" is one. The last line has quoted fields and a reference in
        // small letters, which must read like the plain ones.
        file.write("R\xE9"
                   "f\xE9rence;Quantit\xE9\r\nCAB0200;12\r\n\"cab0210\";\"6\"\r\n");
    }
    openQuickOrder();
    // Set before the tap: the scripted dialog answers at once with this path, then empties it.
    m_window->dialogs().nextFile = path;
    m_window->tap("openFileButton");
    QVERIFY(waitForResults(2));
    QVERIFY(results()->item(0)->text().startsWith(u"Ligne 2 · CAB0200 × 12\n"));
    QVERIFY(results()->item(1)->text().startsWith(u"Ligne 3 · CAB0210 × 6\n"));
    m_window->tap("addLinesButton");
    QVERIFY(edit()->toPlainText().isEmpty());
    QCOMPARE(basketLines(), QStringList({QStringLiteral("CAB0200 Qté: 12 P.U: 0,95 €"),
                                         QStringLiteral("CAB0210 Qté: 6 P.U: 1,35 €")}));
}

void QuickOrderPageTest::whatCannotBeReadIsSaidAndNothingAdded()
{
    openQuickOrder();
    ScriptedDialogs &dialogs = m_window->dialogs();

    m_window->tap("checkLinesButton");
    QCOMPARE(dialogs.shown.size(), 1);
    QVERIFY(dialogs.shown[0].text.startsWith(u"Aucune ligne à vérifier"));
    // Answering removes the dialog from the list; otherwise the wait further down would find this
    // one and end too early.
    dialogs.answer(QMessageBox::Ok);

    const QString binary = m_files.filePath(QStringLiteral("photo.csv"));
    QFile file(binary);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The length is given because the data holds zero bytes, at which a plain C string would end.
    // The name says CSV while the content begins as a PNG picture.
    file.write(QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16));
    // The object lives until the end of the test, so the file is closed by hand for the bytes to
    // be on disk before it is opened.
    file.close();
    dialogs.nextFile = binary;
    m_window->tap("openFileButton");
    QVERIFY(QTest::qWaitFor([&dialogs] { return !dialogs.shown.isEmpty(); }, 10000));
    QCOMPARE(dialogs.shown[0].kind, MessageKind::Error);
    QVERIFY(dialogs.shown[0].text.contains(u"enregistrez la liste au format CSV ou XLSX"));
    dialogs.answer(QMessageBox::Ok);
    QCOMPARE(results()->count(), 0);
    // The button must be usable again after a failure, so that another file can be tried.
    QVERIFY(m_window->find<QPushButton>("openFileButton")->isEnabled());
    QVERIFY(basketLines().isEmpty());
}

QTEST_MAIN(QuickOrderPageTest)
#include "QuickOrderPageTest.moc"
