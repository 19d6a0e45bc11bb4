#include "basket/Reordering.h"

#include "basket/Basket.h"
#include "catalogue/CategoryLists.h"
#include "catalogue/SavedArticleLists.h"
#include "common/AmountText.h"

namespace solbargo {

Reordering::Reordering(RemoteCalls &calls, Basket &basket, QObject *parent)
    : QObject(parent), m_lists(new CategoryLists(calls, this)), m_basket(basket)
{
    connect(
        m_lists, &CategoryLists::listReceived, this,
        [this](Category, const ArticleList &articles, const QDateTime &savedAt) { listReceived(*articles, savedAt); });
    connect(m_lists, &CategoryLists::listMissing, this, [this] { ++m_categoriesMissing; });
    connect(m_lists, &CategoryLists::finished, this, &Reordering::finish);
}

void Reordering::setSavedLists(SavedArticleLists *saved)
{
    m_lists->setSavedLists(saved);
}

bool Reordering::start(qint64 orderId, const QString &account, StockShown stock)
{
    if (m_running || !m_history)
        return false;
    const PastOrder order = m_history->find(account, orderId);
    if (order.id == 0)
        return false;
    setRunning(true);
    m_orderLines = order.lines;
    m_orderedReferences.clear();
    for (const BasketLine &line : order.lines)
        m_orderedReferences.insert(line.reference);
    m_current.clear();
    m_categoriesMissing = 0;
    m_oldestSavedList = {};
    for (const BasketLine &line : order.lines)
        m_basket.add(line);
    m_lists->fetch(account, stock, {AllCategories.begin(), AllCategories.end()});
    return true;
}

void Reordering::cancel()
{
    m_lists->cancel();
    setRunning(false);
}

void Reordering::listReceived(const std::vector<Article> &articles, const QDateTime &savedAt)
{
    for (const Article &article : articles) {
        if (m_orderedReferences.contains(article.reference))
            m_current.insert(article.reference, article);
    }
    if (savedAt.isValid() && (!m_oldestSavedList.isValid() || savedAt < m_oldestSavedList))
        m_oldestSavedList = savedAt;
}

void Reordering::setRunning(bool running)
{
    if (std::exchange(m_running, running) != running)
        emit runningChanged(running);
}

void Reordering::finish()
{
    setRunning(false);
    QStringList vanished;
    const QString report =
        reorderReport(m_orderLines, m_current, m_categoriesMissing == 0, m_oldestSavedList, vanished);
    m_basket.reprice(m_current);
    for (int at = m_basket.count() - 1; at >= 0; --at) {
        if (vanished.contains(m_basket.line(at).reference))
            m_basket.remove(at);
    }
    emit checked(report);
}

QString reorderReport(const std::vector<BasketLine> &orderLines, const QHash<QString, Article> &current,
                      bool everyCategoryRead, const QDateTime &oldestSavedList, QStringList &vanished)
{
    QStringList changed;
    QStringList gone;
    QStringList unknown;
    for (const BasketLine &line : orderLines) {
        const auto found = current.constFind(line.reference);
        if (found == current.cend()) {
            if (everyCategoryRead) {
                vanished << line.reference;
                gone << line.reference + QStringLiteral(" ") + line.designation;
            } else {
                unknown << line.reference;
            }
            continue;
        }
        const double now = shownAmount(found->unitPrice);
        if (now != line.unitPrice)
            changed << line.reference + QStringLiteral("  P.U: ") + amountText(line.unitPrice) + QStringLiteral(" € → ")
                           + amountText(now) + QStringLiteral(" €");
    }
    QStringList parts;
    if (oldestSavedList.isValid())
        parts << savedListCaption(oldestSavedList);
    if (!changed.isEmpty())
        parts << QStringLiteral("Prix changés depuis cette commande :\n") + changed.join(u'\n');
    if (!gone.isEmpty())
        parts << QStringLiteral("Articles qui n'existent plus, retirés du panier :\n") + gone.join(u'\n');
    if (!unknown.isEmpty())
        parts << QStringLiteral("Prix non vérifiés (catalogue injoignable), réessayez plus tard :\n")
                     + unknown.join(u'\n');
    if (changed.isEmpty() && gone.isEmpty() && unknown.isEmpty())
        parts << QStringLiteral("Les articles de cette commande sont dans le panier, aux mêmes prix.");
    else
        parts.prepend(QStringLiteral("Les articles de cette commande sont dans le panier."));
    return parts.join(QStringLiteral("\n\n"));
}

} // namespace solbargo
