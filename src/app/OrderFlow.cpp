/*
 * Connects the categories, basket, preview and history pages to the objects held by AppState; the
 * only state of its own is the page the preview goes back to. An order runs from orderAsked
 * through the basket's check to basketChecked, which fills the preview; Checkout then does the
 * sending and reports back by signals. A past order reaches the same preview from the history, and
 * its export ends in saveExported, be it CSV or PDF. Questions and file choices are answered
 * through callbacks, so the handlers carry along what they need later.
 */
#include "app/OrderFlow.h"

#include "app/AppState.h"
#include "app/Shell.h"
#include "app/pages/BasketPage.h"
#include "app/pages/CategoriesPage.h"
#include "app/pages/HistoryPage.h"
#include "app/pages/OrderPreviewPage.h"
#include "basket/AccountBaskets.h"
#include "basket/Basket.h"
#include "basket/Checkout.h"
#include "basket/DeliveryAddresses.h"
#include "basket/OrderCsv.h"
#include "basket/OrderExport.h"
#include "basket/Reordering.h"
#include "signin/SignIn.h"

#include <QDir>

namespace solbargo {

OrderFlow::OrderFlow(Shell &shell, AppState &state, Pages pages, QObject *parent)
    : QObject(parent), m_shell(shell), m_state(state), m_pages(pages)
{
    wireBasket();
    wireSending();
    wireHistory();
}

void OrderFlow::wireBasket()
{
    // The handlers below keep this reference, so AppState has to hold the same Basket object for
    // as long as they are connected.
    Basket &basket = *m_state.basket;
    m_shell.on(this, m_pages.categories, &CategoriesPage::basketRequested, [this] { openBasket(); });
    m_shell.on(this, m_pages.basket, &BasketPage::backRequested, [this] { m_shell.showPage(Page::Categories); });
    m_shell.on(this, m_pages.basket, &BasketPage::changeQuantityRequested,
               [this](int index) { emit basketLineChosen(index); });
    m_shell.on(this, m_pages.basket, &BasketPage::deleteLineRequested, [this, &basket](int index) {
        m_shell.dialogs().ask(tr("Supprimer ITEM sélectionné ?"), whenYes([&basket, index] {
                                  // The index dates from the question, and the basket may have
                                  // shrunk by the time of the yes: asked about index 2 of three
                                  // lines, a basket now down to two is left alone.
                                  if (index < basket.count())
                                      basket.remove(index);
                              }));
    });
    m_shell.on(this, m_pages.basket, &BasketPage::emptyBasketRequested, [this, &basket] {
        m_shell.dialogs().ask(tr("Supprimer le panier ?"), whenYes([&basket] { basket.clear(); }));
    });
    m_pages.basket->follow(*m_state.addresses);
    m_pages.basket->follow(*m_state.checkout);
    m_shell.on(this, m_state.baskets, &AccountBaskets::notKept,
               [this](const Failure &failure) { m_shell.showError(failure); });
    m_shell.showProblemsOf(this, m_state.addresses);
}

void OrderFlow::openBasket()
{
    m_state.repriceBasket();
    m_shell.showPage(Page::Basket);
}

void OrderFlow::wireSending()
{
    Checkout &checkout = *m_state.checkout;
    OrderPreviewPage *preview = m_pages.preview;
    m_shell.on(this, m_pages.basket, &BasketPage::orderRequested, [this] { orderAsked(); });
    // The pack hands the signal's arguments on unchanged to the member of the same name, so their
    // types are spelled out only there.
    m_shell.on(this, &checkout, &Checkout::basketChecked, [this](auto &&...checked) { basketChecked(checked...); });
    // The origin is read at the click, not when wiring, so it is the one set by the handler that
    // last opened the preview.
    m_shell.on(this, preview, &OrderPreviewPage::backRequested, [this] { m_shell.showPage(m_previewOrigin); });
    m_shell.on(this, preview, &OrderPreviewPage::sendOrderRequested,
               [&checkout](const QString &sender) { checkout.send(sender); });
    m_shell.on(this, preview, &OrderPreviewPage::senderEdited,
               [this](const QString &sender) { m_state.basket->setSender(sender); });
    m_shell.on(this, preview, &OrderPreviewPage::previewUnavailable,
               [this](const Failure &failure) { m_shell.showError(failure); });
    preview->follow(checkout, *m_state.reordering);
    // The answer comes through a callback, so it holds its own copy of the sender rather than a
    // reference to the signal's argument.
    m_shell.on(this, &checkout, &Checkout::repeatQuestioned, [this, &checkout](const QString &sender) {
        m_shell.dialogs().ask(tr("Cette commande a peut-être déjà été envoyée. L'envoyer quand même ?"),
                              whenYes([&checkout, sender] { checkout.sendAgain(sender); }));
    });
    m_shell.on(this, &checkout, &Checkout::sent, [this] {
        // Whoever has left the preview meanwhile stays where they went.
        if (m_shell.currentPage() == Page::OrderPreview)
            m_shell.showPage(Page::Categories);
        m_shell.dialogs().tell(MessageKind::Information, tr("Mail envoyé avec succès"));
    });
    m_shell.showProblemsOf(this, &checkout);
    m_shell.on(this, &checkout, &Checkout::maybeSent, [this](const Failure &failure) { m_shell.showError(failure); });
}

// Only starts the check; the preview opens later, from basketChecked. With no address chosen the
// question comes first, and without a yes nothing is checked.
void OrderFlow::orderAsked()
{
    if (m_state.basket->isEmpty())
        return;
    if (!m_state.checkout->addressUnchosen())
        return m_state.checkBasket(true);
    m_shell.dialogs().ask(tr("Aucune adresse de livraison choisie. Livrer à l'adresse du client ?"),
                          whenYes([this] { m_state.checkBasket(true); }));
}

// The report is shown whatever the check was for; only a check made for an order goes on to the
// preview.
void OrderFlow::basketChecked(const QString &report, const QDateTime &keptListsAt, bool forOrder)
{
    if (!report.isEmpty())
        m_shell.dialogs().showMessage(report);
    // orderAsked has already turned an empty basket away, but the basket can have been emptied
    // between that click and this outcome.
    if (!forOrder || m_state.basket->isEmpty())
        return;
    m_previewOrigin = Page::Basket;
    m_shell.showPage(Page::OrderPreview);
    m_pages.preview->showOrder(m_state.prepareOrder(), !m_state.signIn->isGuest(), m_state.basket->sender(),
                               keptListsAt);
}

void OrderFlow::wireHistory()
{
    m_shell.on(this, m_pages.categories, &CategoriesPage::historyRequested, [this] { openHistory(); });
    m_shell.on(this, m_pages.history, &HistoryPage::backRequested, [this] { m_shell.showPage(Page::Categories); });
    m_shell.on(this, m_state.reordering, &Reordering::checked, [this](const QString &report) {
        // The basket page is opened before the message, so the report is read with the basket
        // behind it.
        openBasket();
        m_shell.dialogs().showMessage(report);
    });
    m_shell.on(this, m_pages.history, &HistoryPage::orderChosen, [this](qint64 id) {
        const PastOrder order = m_state.pastOrder(id);
        // An id of 0 stands for an order that was not found: the preview stays closed and its
        // origin unchanged.
        if (order.id == 0)
            return;
        m_previewOrigin = Page::History;
        m_shell.showPage(Page::OrderPreview);
        m_pages.preview->showSentOrder(order);
    });
    m_shell.on(this, m_pages.preview, &OrderPreviewPage::exportRequested, [this](qint64 id) { exportOrder(id); });
}

void OrderFlow::openHistory()
{
    // The orders are fetched again at each opening, so the page does not depend on what it listed
    // before.
    m_pages.history->showOrders(m_state.pastOrders());
    m_shell.showPage(Page::History);
}

void OrderFlow::exportOrder(qint64 id)
{
    const PastOrder order = m_state.pastOrder(id);
    if (order.id == 0)
        return;
    // The lines are copied into the callback because the order is local to this method and the
    // path is chosen later. Only the CSV is built from them; the PDF is printed from the preview
    // page, where the export was asked for.
    const auto exportAs = [this, lines = order.lines](const QString &path, int type) {
        if (ExportType(type) == ExportType::Csv)
            saveExported(path, orderCsv(lines));
        else
            exportPdf(path);
    };
    m_shell.dialogs().chooseSaveFile(tr("Exporter la commande"), exportFileName(order.number), exportTypeFilters(),
                                     exportAs);
}

void OrderFlow::exportPdf(const QString &path)
{
    // The preview's own document, printed while the window goes on.
    m_pages.preview->printToPdf([this, path](const QByteArray &pdf) {
        // Empty bytes are how a failed print is told apart, so they are reported and no file is
        // written.
        if (pdf.isEmpty())
            return m_shell.showError(pdfNotMade());
        saveExported(path, pdf);
    });
}

void OrderFlow::saveExported(const QString &path, const QByteArray &bytes)
{
    // saveExport returns a value only when it fails; an empty optional means the file was written,
    // and only then is success announced.
    if (const std::optional<Failure> failure = saveExport(path, bytes))
        return m_shell.showError(*failure);
    m_shell.dialogs().tell(MessageKind::Information,
                           tr("Commande enregistrée dans « %1 ».").arg(QDir::toNativeSeparators(path)));
}

} // namespace solbargo
