#pragma once

#include "basket/ArticleCheck.h"
#include "basket/OrderHistory.h"
#include "catalogue/Article.h"
#include "catalogue/Category.h"

#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QSet>

#include <vector>

namespace solbargo {

class Basket;
class RemoteCalls;
class SavedArticleLists;

// Ordering again an order sent earlier. Its lines go into the basket (merged with what is
// there, one line per reference); then the lists of the categories (the server's, or the kept
// ones when it cannot be reached) give each article's price now. Lines take the
// current price, articles no longer in the catalogue leave the basket, and what changed is
// told in one text.
class Reordering final : public QObject {
    Q_OBJECT

public:
    Reordering(RemoteCalls &calls, Basket &basket, QObject *parent = nullptr);

    void setSavedLists(SavedArticleLists *saved);
    // Where the orders to order again are found.
    void setHistory(OrderHistory *history) { m_history = history; }
    // Orders again the account's order of that id; false when there is no such order or a
    // reorder is under way.
    bool start(qint64 orderId, const QString &account, StockShown stock);
    // Drops the check under way (a sign-out): the lines stay as added, nothing is told.
    void cancel();
    bool isRunning() const { return m_running; }

signals:
    // From a start until the report, or until a cancel.
    void runningChanged(bool running);
    // Every category has been read: what the buyer is told, one line per change.
    void checked(const QString &report);

private:
    void setRunning(bool running);
    void finish(const ArticleCheck::Found &found);

    ArticleCheck *m_check;
    Basket &m_basket;
    OrderHistory *m_history = nullptr;
    bool m_running = false;
    std::vector<BasketLine> m_orderLines;
};

// What a reorder tells: each line of the order whose price is not the same now ("P.U: 1,35 €
// → 1,42 €"), and each article that no longer exists. `vanished` receives the references of
// those. Articles of categories that could not be read count as unknown, not as gone.
QString reorderReport(const std::vector<BasketLine> &orderLines, const QHash<QString, Article> &current,
                      bool everyCategoryRead, const QDateTime &oldestSavedList, QStringList &vanished);

} // namespace solbargo
