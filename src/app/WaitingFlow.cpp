/*
 * Connects the checkout and the waiting orders to the pages and to the messages the buyer sees.
 * The constructor does all the wiring; afterwards the object acts when a signal arrives. The
 * preview's requests carry an order's id, which putBackIntoBasket and cancel hand to
 * WaitingOrders. Its answer decides whether the action still holds, since the order may have left
 * in the meantime. The shell, the state and the pages are not owned here and must outlive the
 * connections.
 */
#include "app/WaitingFlow.h"

#include "app/AppState.h"
#include "app/Shell.h"
#include "app/pages/CategoriesPage.h"
#include "app/pages/HistoryPage.h"
#include "app/pages/OrderPreviewPage.h"
#include "basket/Basket.h"
#include "basket/Checkout.h"
#include "basket/WaitingOrders.h"

namespace solbargo {

WaitingFlow::WaitingFlow(Shell &shell, AppState &state, Pages pages, QObject *parent)
    : QObject(parent), m_shell(shell), m_state(state), m_pages(pages)
{
    WaitingOrders &waiting = *m_state.waitingOrders;
    m_shell.on(this, m_state.checkout, &Checkout::waiting, [this] {
        // Only a buyer still on the preview is moved; one who has gone to another page stays
        // there.
        if (m_shell.currentPage() == Page::OrderPreview)
            m_shell.showPage(Page::Categories);
        m_shell.dialogs().tell(MessageKind::Information,
                               tr("Commande en attente d'envoi : elle partira dès que le serveur répondra."));
    });
    m_shell.on(this, &waiting, &WaitingOrders::countChanged,
               [this](int count) { m_pages.categories->setWaitingOrders(count); });
    // The signal above tells of later changes, so the orders already waiting now are shown by this
    // call.
    m_pages.categories->setWaitingOrders(waiting.count());
    m_shell.on(this, &waiting, &WaitingOrders::wentOut, [this](const QString &number) {
        m_shell.dialogs().tell(MessageKind::Information,
                               tr("La commande n° %1, qui attendait le serveur, est partie : mail envoyé "
                                  "avec succès.")
                                   .arg(number));
    });
    m_shell.on(this, &waiting, &WaitingOrders::maybeSent,
               [this](const Failure &failure) { m_shell.showError(failure); });
    m_shell.showProblemsOf(this, &waiting);
    m_shell.on(this, m_pages.preview, &OrderPreviewPage::putBackRequested,
               [this](qint64 id) { putBackIntoBasket(id); });
    m_shell.on(this, m_pages.preview, &OrderPreviewPage::cancelWaitingRequested, [this](qint64 id) { cancel(id); });
}

// The order is asked for first, and the basket is touched only if it is handed over. An order
// already on its way thus does not end up in the basket as well.
void WaitingFlow::putBackIntoBasket(qint64 orderId)
{
    const std::optional<PastOrder> order = m_state.waitingOrders->takeBack(orderId);
    if (!order)
        return tellBeingSent();
    Basket &basket = *m_state.basket;
    // A reference already in the basket wins: with "A12" there and "B7" in the order, "A12" stays;
    // an empty one becomes "B7".
    if (basket.orderReference().isEmpty())
        basket.setOrderReference(order->reference);
    // The lines join those already in the basket; nothing is cleared first.
    for (const BasketLine &line : order->lines)
        basket.add(line);
    emit putBack();
}

// The question does not block, so the order may leave before the answer comes. The callback
// therefore keeps just the id and goes by the result of the cancelling, not by the order read
// here.
void WaitingFlow::cancel(qint64 orderId)
{
    const PastOrder order = m_state.pastOrder(orderId);
    m_shell.dialogs().ask(tr("Annuler la commande en attente n° %1 ? Elle ne partira pas.").arg(order.number),
                          whenYes([this, orderId] {
                              if (!m_state.waitingOrders->cancel(orderId))
                                  return tellBeingSent();
                              // The list is refreshed before its page is shown, so that it
                              // reflects the cancelling.
                              m_pages.history->showOrders(m_state.pastOrders());
                              m_shell.showPage(Page::History);
                          }));
}

// The shared answer when takeBack or cancel finds the order no longer waiting.
void WaitingFlow::tellBeingSent()
{
    m_shell.dialogs().tell(MessageKind::Information,
                           tr("Cette commande n'attend plus : elle est en cours d'envoi ou déjà partie. "
                              "Voyez son état dans « Mes commandes »."));
}

} // namespace solbargo
