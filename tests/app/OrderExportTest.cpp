// The buyer's own copy of an order sent earlier: reopened from "Mes commandes", exported as the
// PDF its preview prints and as its lines in CSV, into files the buyer names, against the real
// demo server.

#include "DemoWindow.h"
#include "app/list/ItemListView.h"
#include "app/pages/ItemLayouts.h"
#include "app/widgets/ActivityIndicator.h"
#include "tests/support/PdfText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTest>

#include <sqlite3.h>

using namespace solbargo;

namespace {

const QString Buyer = QStringLiteral("acheteur@client.example");
const QString Reference = QStringLiteral("CHANTIER-EXPORT");
// An article whose designation holds what a CSV file must quote.
const char *const QuotedReference = "EXP-CSV";
// Holds both the separator and the quote character, so the CSV must wrap it and double its quotes:
// "Cordon ""plat""; gris".
const char *const QuotedDesignation = "Cordon \"plat\"; gris";

// Writes straight into the database file of the running server. The steps are chained, so the
// first one that fails skips the rest and the result is false.
bool addQuotedArticle(const QString &databasePath)
{
    sqlite3 *db = nullptr;
    if (sqlite3_open(databasePath.toUtf8().constData(), &db) != SQLITE_OK)
        return false;
    // The server works on the same file; a lock it holds is waited for, up to five seconds,
    // instead of failing the insert at once.
    sqlite3_busy_timeout(db, 5000);
    sqlite3_stmt *article = nullptr;
    bool done = sqlite3_prepare_v2(db,
                                   "INSERT INTO F_Article (AR_Ref, AR_Design, CL_No1, AR_PrixAch, AR_PrixVen)"
                                   " VALUES (?1, ?2, 989, 10000, 12345)",
                                   -1, &article, nullptr)
                    == SQLITE_OK
                && sqlite3_bind_text(article, 1, QuotedReference, -1, SQLITE_STATIC) == SQLITE_OK
                && sqlite3_bind_text(article, 2, QuotedDesignation, -1, SQLITE_STATIC) == SQLITE_OK
                && sqlite3_step(article) == SQLITE_DONE;
    // Finalized whatever happened before: a null statement is accepted, and sqlite3_close()
    // refuses to close while a statement is still open.
    sqlite3_finalize(article);
    // The stock row is added only once the article is in.
    done = done
           && sqlite3_exec(db, "INSERT INTO F_ArtStock (AR_Ref, AS_QteSto) VALUES ('EXP-CSV', 50000)", nullptr, nullptr,
                           nullptr)
                  == SQLITE_OK;
    sqlite3_close(db);
    return done;
}

// A file that cannot be opened gives empty bytes, which fail both the "%PDF-" check and the
// comparison with the expected CSV.
QByteArray contentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// "P.U: 2,50 €" → "2,50".
QString amountOf(QString shown)
{
    // Two alternatives, both removed: the label up to its colon and space, and the euro sign at
    // the end. "HT: 5,00 €" becomes "5,00".
    return shown.remove(QRegularExpression(QStringLiteral("^[^:]*: | €$")));
}

} // namespace

// Qt Test runs the slots in the order they are declared here, which the first test depends on.
// sendAndReopen() fills m_lines from the basket, and expectedCsv() builds the file from them, so
// the comparison makes sense only after a successful sendAndReopen().
class OrderExportTest : public DemoFixture {
    Q_OBJECT

private slots:
    void initTestCase();
    // First: the browser plugin, once loaded, stays loaded for the program's life.
    void withoutTheBrowserPluginThePdfIsToldAndTheCsvGoes();
    void pdfAndCsvHoldTheOrder_data();
    void pdfAndCsvHoldTheOrder();
    void whatCannotBeWrittenIsToldAndNothingIsLeft();

private:
    // Texts as the basket displays them, except the quantity, which is the number the test itself
    // put in.
    struct Line {
        QString reference;
        QString designation;
        QString quantity;
        QString unitPrice; // as the basket shows it: "P.U: 2,50 €"
        QString total; // "HT: 5,00 €"
    };
    // Sends an order of the quoted article and two cables as riviera, then reopens it from
    // "Mes commandes"; its number, or empty when something went wrong.
    QString sendAndReopen();
    // Taps "Exporter", chooses `path` of that type, and returns the dialog that answered.
    ScriptedDialogs::Shown exportTo(const QString &path, int type);
    // Only joins the path: a name such as "parti/commande.pdf" does not create its folder.
    QString homeFile(const char *name) const { return QDir(m_home->path()).filePath(QLatin1String(name)); }
    // The CSV bytes the lines make, written out by hand.
    QByteArray expectedCsv() const;

    // In basket order, and replaced on each call of sendAndReopen().
    QList<Line> m_lines;
};

void OrderExportTest::initTestCase()
{
    startServer();
    QVERIFY(addQuotedArticle(m_server->databasePath()));
    // Checked up front: when initTestCase() fails Qt Test skips the tests, so a missing tool is
    // reported once, with the way to get it.
    QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty(),
             "pdftotext is missing: scripts/install-deps.sh installs poppler-utils");
}

// Reports failure through an empty string because QVERIFY expands to a bare return, which a
// function with a result cannot hold. The callers verify the number instead.
QString OrderExportTest::sendAndReopen()
{
    m_window->signIn(QStringLiteral("riviera"), QStringLiteral("Soleil06"));
    if (m_window->page() != Page::Categories || !m_window->chooseCategory(Category::NetworkCable))
        return {};
    QStringList references = m_window->shownReferences();
    // Taken out and put back in front, so that it comes once and first. The list then has at most
    // three entries, one for each quantity: the quoted article gets 3, the two cables 2 and 1.
    references.removeAll(QLatin1String(QuotedReference));
    references = QStringList{QLatin1String(QuotedReference)} + references.mid(0, 2);
    const int quantities[] = {3, 2, 1};
    for (int i = 0; i < references.size(); ++i) {
        if (!m_window->addToBasket(references[i], quantities[i]))
            return {};
    }
    m_window->openBasket();
    m_lines.clear();
    ItemListModel &lines = m_window->basketList()->items();
    for (int i = 0; i < lines.count(); ++i) {
        // Lines are paired with the quantities by position, so the basket has to keep the order in
        // which the articles were added.
        const ListItem line = lines.item(i);
        m_lines.append({line.text(BasketPart::Reference), line.text(BasketPart::Designation),
                        QString::number(quantities[i]), line.text(BasketPart::UnitPrice),
                        line.text(BasketPart::LineTotal)});
    }
    typeInto(m_window->find("orderReferenceEdit"), Reference);
    // Emptied first, so that the loop below answers only what ordering brings up, such as the
    // question about the delivery address. Each answer takes one dialog off the list, which ends
    // the loop.
    m_window->dialogs().shown.clear();
    m_window->order();
    while (!m_window->dialogs().shown.isEmpty())
        m_window->dialogs().answer(QMessageBox::Yes);
    if (!m_window->settle() || m_window->page() != Page::OrderPreview)
        return {};
    // The label minus its fixed beginning leaves the bare number, used later in the suggested file
    // name and the PDF's heading.
    const QString number = m_window->find<QLabel>("orderNumberLabel")->text().remove(QStringLiteral("Commande n° "));
    m_window->type("senderEmailEdit", Buyer);
    m_window->tap("sendButton");
    // Without the browser plugin, the preview's own notice comes before.
    if (!m_window->settle() || m_window->dialogs().shown.constLast().text != QStringLiteral("Mail envoyé avec succès"))
        return {};
    m_window->dialogs().shown.clear();

    m_window->backToCategories();
    m_window->tap("historyLink");
    auto *list = m_window->find<QListWidget>("pastOrderList");
    if (list->count() < 1)
        return {};
    // The first row is the newest order, the one just sent. Item rectangles are in viewport
    // coordinates, so the click goes to the viewport, not to the list.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
    // A page that opens without a visible export button also counts as a failure, since the tests
    // go on to tap it.
    if (m_window->page() != Page::OrderPreview || !m_window->find("exportButton")->isVisible())
        return {};
    // The document in, as the buyer sees it before tapping.
    (void)m_window->previewText();
    return number;
}

ScriptedDialogs::Shown OrderExportTest::exportTo(const QString &path, int type)
{
    // The file and type are set before the tap, for the scripted file dialog to pick up. Printing
    // a PDF goes on after the tap, hence the wait of up to a minute. If nothing is shown by then,
    // value(0) gives a default dialog, which the callers' text checks refuse.
    ScriptedDialogs &dialogs = m_window->dialogs();
    dialogs.shown.clear();
    dialogs.nextSaveFile = path;
    dialogs.nextSaveType = type;
    m_window->tap("exportButton");
    (void)QTest::qWaitFor([&] { return !dialogs.shown.isEmpty(); }, 60'000);
    return dialogs.shown.value(0);
}

QByteArray OrderExportTest::expectedCsv() const
{
    // Begins with a byte order mark, which toUtf8() turns into three bytes, and ends each line
    // with CR LF, the last one included.
    QString csv = QStringLiteral("\uFEFFRéférence;Désignation;Quantité;Prix unitaire HT;Total HT\r\n");
    for (const Line &line : m_lines) {
        QString designation = line.designation;
        // Quotes are doubled before the outer pair is added; the other way round, the outer pair
        // would be doubled too. A designation with neither character stays bare.
        if (designation.contains(u';') || designation.contains(u'"'))
            designation = u'"' + designation.replace(QStringLiteral("\""), QStringLiteral("\"\"")) + u'"';
        csv += QStringList{line.reference, designation, line.quantity, amountOf(line.unitPrice), amountOf(line.total)}
                   .join(u';')
               + QStringLiteral("\r\n");
    }
    return csv.toUtf8();
}

void OrderExportTest::withoutTheBrowserPluginThePdfIsToldAndTheCsvGoes()
{
    QCoreApplication::removeLibraryPath(QStringLiteral(SOLBARGO_PLUGIN_DIR));
    // Runs on each way out, failed checks included, so that the later tests find the plugin again.
    const auto findItAgain = qScopeGuard([] { findTheBrowserPlugin(); });
    const QString number = sendAndReopen();
    QVERIFY(!number.isEmpty());

    // The type is the position in the dialog's filter list: 0 for PDF, 1 for CSV.
    const ScriptedDialogs::Shown pdf = exportTo(homeFile("sans-apercu.pdf"), 0);
    QCOMPARE(pdf.kind, MessageKind::Error);
    QCOMPARE(
        pdf.text,
        QStringLiteral("Le PDF de la commande n'a pas pu être préparé. Réessayez, ou exportez la commande en CSV."));
    QVERIFY(!QFile::exists(homeFile("sans-apercu.pdf")));
    // The failed PDF must not leave the page waiting: the CSV export that follows uses the same
    // page and the same order.
    QVERIFY(m_window->find("sendingBusyIndicator")->isHidden());

    const ScriptedDialogs::Shown csv = exportTo(homeFile("sans-apercu.csv"), 1);
    QCOMPARE(csv.kind, MessageKind::Information);
    QCOMPARE(contentOf(homeFile("sans-apercu.csv")), expectedCsv());
}

void OrderExportTest::pdfAndCsvHoldTheOrder_data()
{
    QTest::addColumn<bool>("bannerServed");
    QTest::newRow("the banner served") << true;
    QTest::newRow("the banner out of reach") << false;
}

void OrderExportTest::pdfAndCsvHoldTheOrder()
{
    QFETCH(bool, bannerServed);
    // The window the fixture opened is closed and another built, since the banner's address is
    // handed over when a window is constructed.
    closeWindow();
    DeploymentSettings settings = demoSettings(m_server->port());
    // Either the demo server's own picture or an address on a port where nothing listens.
    settings.orderBannerImageUrl =
        bannerServed ? QStringLiteral("http://127.0.0.1:%1/images/bandeau-commande.png").arg(m_server->port())
                     : QStringLiteral("http://127.0.0.1:%1/bandeau.png").arg(unusedLoopbackPort());
    // Set ahead of the new window, so that each QLocale() it creates by default is French.
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    m_window = std::make_unique<DemoWindow>(settings);
    const QString number = sendAndReopen();
    QVERIFY(!number.isEmpty());
    QCOMPARE(m_lines.size(), 3);

    // The PDF: printed in the background, the window answering meanwhile.
    ScriptedDialogs &dialogs = m_window->dialogs();
    dialogs.shown.clear();
    dialogs.asked.clear();
    // The steps of exportTo() are written out here, because the checks below look at the page
    // between the tap and the answer.
    dialogs.nextSaveFile = homeFile("commande.pdf");
    dialogs.nextSaveType = 0;
    m_window->tap("exportButton");
    // One string holds the dialog's title, the suggested name and the filters, in that order.
    QCOMPARE(dialogs.asked,
             QStringList(QStringLiteral("Exporter la commande [Commande %1 | PDF (*.pdf) | CSV (*.csv)]").arg(number)));
    QVERIFY(m_window->find("sendingBusyIndicator")->isVisible());
    // The button stays disabled during the export, so a second one cannot start on top of it.
    QVERIFY(!m_window->find("exportButton")->isEnabled());
    QVERIFY(dialogs.shown.isEmpty());
    QVERIFY(QTest::qWaitFor([&] { return !dialogs.shown.isEmpty(); }, 60'000));
    QCOMPARE(dialogs.shown[0].kind, MessageKind::Information);
    QCOMPARE(dialogs.shown[0].text, QStringLiteral("Commande enregistrée dans « %1 ».").arg(homeFile("commande.pdf")));
    QVERIFY(m_window->find("sendingBusyIndicator")->isHidden());
    QVERIFY(m_window->find("exportButton")->isEnabled());

    QVERIFY(contentOf(homeFile("commande.pdf")).startsWith("%PDF-"));
    QString problem;
    const QString text = solbargo::testing::pdfText(homeFile("commande.pdf"), problem);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    QVERIFY2(text.contains(QStringLiteral("Commande n° %1 · envoyée le ").arg(number)), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("BON DE COMMANDE")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("Référence de commande: [%1]").arg(Reference)), qPrintable(text));
    for (int i = 0; i < m_lines.size(); ++i) {
        const Line &line = m_lines[i];
        // Lines are numbered from 1, so the first begins "1.[EXP-CSV]-". The texts go in through a
        // single arg() call: a percent sign in a designation is then not taken for a place to
        // fill.
        const QString shown = QStringLiteral("%1.[%2]-%3 %4 %5 Qté: %6")
                                  .arg(QString::number(i + 1), line.reference, line.designation, line.unitPrice,
                                       line.total, line.quantity);
        QVERIFY2(text.contains(shown), qPrintable(shown + QStringLiteral("\n") + text));
    }
    // The demo server's banner is 1200 x 240 pixels.
    const QStringList pictures = solbargo::testing::pdfPictureSizes(homeFile("commande.pdf"), problem);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    // Works in both directions: the picture has to be there when it was served, and absent when it
    // was not.
    QCOMPARE(pictures.contains(QStringLiteral("1200x240")), bannerServed);

    // The CSV, written at once.
    const ScriptedDialogs::Shown csv = exportTo(homeFile("commande.csv"), 1);
    QCOMPARE(csv.text, QStringLiteral("Commande enregistrée dans « %1 ».").arg(homeFile("commande.csv")));
    QCOMPARE(contentOf(homeFile("commande.csv")), expectedCsv());
    // Checks the helper itself against a literal, so that the test and the program cannot agree on
    // wrong quoting.
    QVERIFY(expectedCsv().contains("EXP-CSV;\"Cordon \"\"plat\"\"; gris\";3;"));
}

void OrderExportTest::whatCannotBeWrittenIsToldAndNothingIsLeft()
{
    QVERIFY(!sendAndReopen().isEmpty());
    ScriptedDialogs &dialogs = m_window->dialogs();

    // The choice given up: nothing written, nothing said.
    dialogs.shown.clear();
    // No file name was set for this window's dialog, which stands for a buyer who cancels.
    m_window->tap("exportButton");
    // Time for a late message to appear; without it the check could pass too early.
    QTest::qWait(200);
    QVERIFY(dialogs.shown.isEmpty());
    QVERIFY(m_window->find("sendingBusyIndicator")->isHidden());

    // The folder "parti" does not exist, so neither file can be created. Both types are tried
    // because the PDF is written after background printing and the CSV at once.
    for (const auto &[name, type] : {std::pair{"parti/commande.pdf", 0}, std::pair{"parti/commande.csv", 1}}) {
        const ScriptedDialogs::Shown shown = exportTo(homeFile(name), type);
        QCOMPARE(shown.kind, MessageKind::Error);
        // The sentence names the file only; the full path belongs in the details.
        QVERIFY2(shown.text.startsWith(QStringLiteral("La commande n'a pas pu être enregistrée dans « commande.")),
                 qPrintable(shown.text));
        QVERIFY2(shown.details.endsWith(QStringLiteral("\nFichier : ") + homeFile(name)), qPrintable(shown.details));
        QVERIFY(m_window->find("exportButton")->isEnabled());
    }
    QVERIFY(!QFileInfo::exists(homeFile("parti")));
    // The home folder itself must hold nothing that begins with "commande", so a file put beside
    // the missing folder would be noticed too.
    QCOMPARE(QDir(m_home->path()).entryList({QStringLiteral("commande*")}, QDir::AllEntries | QDir::Hidden),
             QStringList());
}

QTEST_MAIN(OrderExportTest)
#include "OrderExportTest.moc"
