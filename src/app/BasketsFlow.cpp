/*
 * Lets the buyer choose, create, rename and delete baskets from the basket page, and pick one to
 * fill when an old order is placed again. Page signals arrive here; anything that would swap the
 * shown basket first has to pass the busy check, then goes to AccountBaskets. A true answer from
 * there means the shown basket changed, and its lines are repriced through AppState. Questions are
 * answered later through callbacks, so what they need is captured when the question is put.
 */
#include "app/BasketsFlow.h"

#include "app/AppState.h"
#include "app/Shell.h"
#include "app/pages/BasketPage.h"
#include "app/pages/OrderPreviewPage.h"
#include "basket/Basket.h"

namespace solbargo {

BasketsFlow::BasketsFlow(Shell &shell, AppState &state, Pages pages, QObject *parent)
    : QObject(parent), m_shell(shell), m_state(state)
{
    AccountBaskets &baskets = *m_state.baskets;
    BasketPage *page = pages.basket;
    page->follow(baskets);
    m_shell.on(this, page, &BasketPage::basketChosen, [this, &baskets](qint64 id) {
        if (!refusedWhileBusy())
            shown(baskets.choose(id));
    });
    m_shell.on(this, page, &BasketPage::newBasketRequested, [this, &baskets] {
        if (refusedWhileBusy())
            return;
        askName(tr("Nom du nouveau panier (un chantier, un atelier…) :"), {}, AccountBaskets::NameFor::NewBasket,
                [this, &baskets](const QString &name) { shown(baskets.create(name)); });
    });
    // Needs no busy check and no repricing: the same basket stays shown, with the same lines.
    m_shell.on(this, page, &BasketPage::renameBasketRequested, [this, &baskets] {
        askName(tr("Nouveau nom de ce panier :"), m_state.basket->name(), AccountBaskets::NameFor::CurrentBasket,
                [&baskets](const QString &name) { baskets.rename(name); });
    });
    m_shell.on(this, page, &BasketPage::deleteBasketRequested, [this] { deleteCurrent(); });
    m_shell.on(this, pages.preview, &OrderPreviewPage::reorderRequested, [this](qint64 id) { reorder(id); });
    m_shell.showProblemsOf(this, &baskets);
}

// Loops through the dialogs until the name will do: a refused one is explained, and closing that
// message calls askName again with the typed text in the field. Only an accepted name reaches
// `then`.
void BasketsFlow::askName(const QString &question, const QString &text, AccountBaskets::NameFor use,
                          std::function<void(const QString &name)> then)
{
    m_shell.dialogs().askText(question, text, [this, question, use, then](const QString &typed) {
        const QString problem = m_state.baskets->nameProblem(typed, use);
        if (problem.isEmpty())
            return then(typed);
        m_shell.dialogs().tell(MessageKind::Error, problem, {},
                               [this, question, typed, use, then] { askName(question, typed, use, then); });
    });
}

void BasketsFlow::deleteCurrent()
{
    if (refusedWhileBusy())
        return;
    AccountBaskets &baskets = *m_state.baskets;
    // Fixed before the question is put, so that a yes deletes the basket the question named.
    qint64 current = 0;
    for (const BasketStore::Entry &entry : baskets.baskets()) {
        if (entry.current)
            current = entry.id;
    }
    const Basket &basket = *m_state.basket;
    if (basket.isEmpty())
        return shown(baskets.remove(current));
    m_shell.dialogs().ask(
        tr("Supprimer le panier « %1 » et ses %n ligne(s) ?", nullptr, basket.count()).arg(basket.name()),
        whenYes([this, &baskets, current] { shown(baskets.remove(current)); }));
}

// With fewer than two baskets there is nothing to ask and the order is taken up at once.
void BasketsFlow::reorder(qint64 orderId)
{
    AccountBaskets &baskets = *m_state.baskets;
    const std::vector<BasketStore::Entry> entries = baskets.baskets();
    if (entries.size() < 2)
        return void(m_state.reorder(orderId));
    if (refusedWhileBusy())
        return;
    // The basket the order came from is offered first, while it is there; else the one shown.
    const QString origin = m_state.pastOrder(orderId).basket;
    // Built in step with `entries`, so a position in one is a position in the other. With the
    // current basket at 0 and the order's own at 2, `offered` is 2 and wins; without a match by
    // name it stays -1 and 0 is preselected.
    QStringList choices;
    int offered = -1;
    int current = 0;
    for (const BasketStore::Entry &entry : entries) {
        if (entry.name == origin)
            offered = int(choices.size());
        if (entry.current)
            current = int(choices.size());
        choices << entry.name + tr(" (%n ligne(s))", nullptr, entry.lineCount);
    }
    m_shell.dialogs().choose(tr("Commander à nouveau dans quel panier ?"), choices, offered >= 0 ? offered : current,
                             [this, &baskets, entries, orderId](int chosen) {
                                 // A basket that could not be chosen stops here, or the order
                                 // would fill the one still shown.
                                 if (!entries[chosen].current && !baskets.choose(entries[chosen].id))
                                     return;
                                 m_state.reorder(orderId);
                             });
}

void BasketsFlow::shown(bool changed)
{
    if (changed)
        m_state.repriceBasket();
}

bool BasketsFlow::refusedWhileBusy()
{
    if (!m_state.basketBusy())
        return false;
    m_shell.dialogs().tell(MessageKind::Information,
                           tr("La commande de ce panier est en cours de vérification ou d'envoi : changez "
                              "de panier une fois qu'elle est terminée."));
    return true;
}

} // namespace solbargo
