/*
 * Takes a list of references from typed text or a file to the basket. Both routes meet in check,
 * which parses the text and starts QuickOrderCheck; its report is kept in m_report, and addLines
 * later fills the basket from that. A file is read on a pool thread and comes back through the
 * watcher to fileRead on the flow's own thread. Signing out drops the report and clears the page.
 */
#include "app/QuickOrderFlow.h"

#include "app/AppState.h"
#include "app/Shell.h"
#include "app/pages/BasketPage.h"
#include "app/pages/CategoriesPage.h"
#include "app/pages/QuickOrderPage.h"
#include "basket/Basket.h"
#include "basket/QuickOrderCheck.h"
#include "basket/QuickOrderWorkbook.h"
#include "signin/SignIn.h"

#include <QtConcurrent>

namespace solbargo {

namespace {

// A file's rows as lines of the text area, their cells apart by a tab as a spreadsheet's
// clipboard has them; a line break inside a cell becomes a space so each row stays one line.
QString textOfRows(const std::vector<QuickOrderRow> &rows)
{
    QStringList lines;
    lines.reserve(qsizetype(rows.size()));
    for (const QuickOrderRow &row : rows) {
        QStringList cells = row.cells;
        // Tabs are replaced too, as a tab inside a cell would split it when check parses the text
        // again: the cells "AB<tab>1" and "5" become "AB 1<tab>5", still two cells.
        for (QString &cell : cells)
            cell.replace(u'\r', u' ').replace(u'\n', u' ').replace(u'\t', u' ');
        lines.append(cells.join(u'\t'));
    }
    return lines.join(u'\n');
}

} // namespace

QuickOrderFlow::QuickOrderFlow(Shell &shell, AppState &state, Pages pages, QObject *parent)
    : QObject(parent), m_shell(shell), m_state(state), m_pages(pages)
{
    QuickOrderPage *page = m_pages.quickOrder;
    m_shell.on(this, m_pages.categories, &CategoriesPage::quickOrderRequested, [this] { open(Page::Categories); });
    m_shell.on(this, m_pages.basket, &BasketPage::quickOrderRequested, [this] { open(Page::Basket); });
    m_shell.on(this, page, &QuickOrderPage::backRequested, [this] { m_shell.showPage(m_origin); });
    m_shell.on(this, page, &QuickOrderPage::checkRequested, [this](const QString &text) { check(text); });
    m_shell.on(this, page, &QuickOrderPage::fileRequested, [this] { chooseFile(); });
    m_shell.on(this, page, &QuickOrderPage::addRequested, [this] { addLines(); });
    m_shell.on(this, m_state.quickOrder, &QuickOrderCheck::runningChanged,
               [page](bool running) { page->setChecking(running); });
    m_shell.on(this, m_state.quickOrder, &QuickOrderCheck::finished, [this, page](const QuickOrderReport &report) {
        // The report is copied because addLines needs it after this signal is over.
        m_report = report;
        page->showReport(m_report);
    });
    m_shell.on(this, &m_fileReading, &QFutureWatcher<QuickOrderSource>::finished, [this] { fileRead(); });
    m_shell.on(this, m_state.signIn, &SignIn::signedOut, [this, page](const QString &, bool) {
        // The report belongs to the account that has just left; kept, its lines could be added to
        // the next one's basket.
        m_report = {};
        page->forget();
    });
}

void QuickOrderFlow::open(Page origin)
{
    m_origin = origin;
    m_shell.showPage(Page::QuickOrder);
}

void QuickOrderFlow::check(const QString &text)
{
    const QuickOrderSource source = rowsOfText(text);
    if (!source.problem.isEmpty())
        return m_shell.dialogs().tell(MessageKind::Error, source.problem, source.detail);
    QuickOrderLines lines = linesOfRows(source.rows);
    if (lines.lines.empty()) {
        return m_shell.dialogs().tell(
            MessageKind::Information,
            tr("Aucune ligne à vérifier : tapez ou collez une référence et une quantité par ligne, ou "
               "ouvrez un fichier."));
    }
    // The last report is dropped before the new check starts, so addLines cannot add lines from
    // the earlier text while the check runs.
    m_report = {};
    m_state.quickOrder->start(std::move(lines), m_state.signIn->accountNumber(), m_state.signIn->stockShown());
}

void QuickOrderFlow::chooseFile()
{
    m_shell.dialogs().chooseFile(tr("Ouvrir une liste de références"),
                                 tr("Listes (*.csv *.xlsx *.txt);;Tous les fichiers (*)"), [this](const QString &path) {
                                     // The account is noted before the reading starts, for
                                     // fileRead to compare with the one signed in at the end.
                                     m_fileAccount = m_state.signIn->accountNumber();
                                     m_pages.quickOrder->setChecking(true);
                                     m_fileReading.setFuture(QtConcurrent::run(&rowsOfFile, path));
                                 });
}

void QuickOrderFlow::fileRead()
{
    // This comes before any return or exception below, otherwise the page would stay in its
    // checking state.
    m_pages.quickOrder->setChecking(false);
    // A file chosen under one account and read after another has signed in is dropped. An empty
    // number is dropped as well, even if both are empty.
    if (m_fileAccount.isEmpty() || m_fileAccount != m_state.signIn->accountNumber())
        return;
    // The future has finished, so this does not wait. An exception thrown while reading comes out
    // here and is shown as an error by Shell::on.
    const QuickOrderSource source = m_fileReading.result();
    if (!source.problem.isEmpty())
        return m_shell.dialogs().tell(MessageKind::Error, source.problem, source.detail);
    const QString text = textOfRows(source.rows);
    m_pages.quickOrder->setText(text);
    // The file's rows are parsed again from the text now on the page, so what is checked is what
    // the user sees and can edit.
    check(text);
}

void QuickOrderFlow::addLines()
{
    // The lines come from the last report, not from the text area, so edits made since that check
    // have no effect here.
    const std::vector<BasketLine> lines = m_report.basketLines();
    for (const BasketLine &line : lines)
        m_state.basket->add(line);
    m_pages.quickOrder->showAdded(m_report);
    // The count is of report lines handed to the basket: three lines give 3, however the basket
    // arranges them.
    emit linesAdded(int(lines.size()));
}

} // namespace solbargo
