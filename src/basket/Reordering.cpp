/*
 * Puts the lines of an earlier order back into the basket, then has them checked against the
 * catalogue and tells the buyer what changed. start() adds the lines at their old prices and
 * starts the ArticleCheck, whose finished signal runs finish() to reprice the basket, drop
 * vanished articles and emit the report. m_orderLines keeps the old prices for that comparison,
 * and m_running bars a second start meanwhile. Without setHistory(), start() returns false.
 */
#include "basket/Reordering.h"

#include "basket/ArticleChanges.h"
#include "basket/Basket.h"
#include "catalogue/SavedArticleLists.h"

namespace solbargo {

Reordering::Reordering(RemoteCalls &calls, Basket &basket, QObject *parent)
    : QObject(parent), m_check(new ArticleCheck(calls, this)), m_basket(basket)
{
    connect(m_check, &ArticleCheck::finished, this, &Reordering::finish);
}

void Reordering::setSavedLists(SavedArticleLists *saved)
{
    m_check->setSavedLists(saved);
}

bool Reordering::start(qint64 orderId, const QString &account, StockShown stock)
{
    if (m_running || !m_history)
        return false;
    const PastOrder order = m_history->find(account, orderId);
    if (order.id == 0)
        return false;
    // The running state and the order's lines are set before the check starts, since finish()
    // relies on both.
    setRunning(true);
    m_orderLines = order.lines;
    for (const BasketLine &line : order.lines)
        m_basket.add(line);
    m_check->start(order.lines, account, stock);
    return true;
}

void Reordering::cancel()
{
    m_check->cancel();
    setRunning(false);
}

void Reordering::setRunning(bool running)
{
    // Signals a real change only, so a cancel() with nothing under way stays silent.
    if (std::exchange(m_running, running) != running)
        emit runningChanged(running);
}

void Reordering::finish(const ArticleCheck::Found &found)
{
    setRunning(false);
    QStringList vanished;
    // Compares the order's own lines, as the basket may hold others. It also fills vanished, so it
    // must come before removeReferences().
    const QString report =
        reorderReport(m_orderLines, found.current, found.everyCategoryRead, found.oldestSavedList, vanished);
    m_basket.reprice(found.current);
    m_basket.removeReferences(vanished);
    emit checked(report);
}

QString reorderReport(const std::vector<BasketLine> &orderLines, const QHash<QString, Article> &current,
                      bool everyCategoryRead, const QDateTime &oldestSavedList, QStringList &vanished)
{
    const ArticleChanges changes = articleChanges(orderLines, current, everyCategoryRead);
    vanished = changes.vanished;
    QStringList parts;
    if (oldestSavedList.isValid())
        parts << savedListCaption(oldestSavedList);
    if (!changes.prices.isEmpty())
        parts << Reordering::tr("Prix changés depuis cette commande :\n") + changes.prices.join(u'\n');
    if (!changes.gone.isEmpty())
        parts << Reordering::tr("Articles qui n'existent plus, retirés du panier :\n") + changes.gone.join(u'\n');
    if (!changes.unknown.isEmpty())
        parts << Reordering::tr("Prix non vérifiés (catalogue injoignable), réessayez plus tard :\n")
                     + changes.unknown.join(u'\n');
    // The caption about a saved list is no change, so it can stand before this sentence.
    if (changes.prices.isEmpty() && changes.gone.isEmpty() && changes.unknown.isEmpty())
        parts << Reordering::tr("Les articles de cette commande sont dans le panier, aux mêmes prix.");
    else
        parts.prepend(Reordering::tr("Les articles de cette commande sont dans le panier."));
    return parts.join(QStringLiteral("\n\n"));
}

} // namespace solbargo
