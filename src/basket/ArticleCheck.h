#pragma once

#include "basket/BasketLine.h"
#include "catalogue/Article.h"
#include "catalogue/Category.h"

#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QSet>

#include <set>
#include <vector>

namespace solbargo {

class CategoryLists;
class RemoteCalls;
class SavedArticleLists;

// The article each reference of some lines stands for today, from the lists of the categories
// (the server's, or the kept ones when it cannot be reached). The categories the lines come
// from are read first; a reference none of them holds is looked for in the other categories
// before it counts as gone.
class ArticleCheck final : public QObject {
    Q_OBJECT

public:
    struct Found {
        QHash<QString, Article> current; // the references found, by reference
        // False when a category could be had neither from the server nor from this computer:
        // a reference not found may be there.
        bool everyCategoryRead = true;
        // Valid when a kept list stood in for the server's: the oldest one's time.
        QDateTime oldestSavedList;
    };

    explicit ArticleCheck(RemoteCalls &calls, QObject *parent = nullptr);

    void setSavedLists(SavedArticleLists *saved);
    void start(const std::vector<BasketLine> &lines, const QString &account, StockShown stock);
    // Drops the check under way: nothing is told.
    void cancel();
    bool isRunning() const { return m_running; }

signals:
    void finished(const ArticleCheck::Found &found);

private:
    void fetch(const std::vector<Category> &categories);
    void listsRead();

    CategoryLists *m_lists;
    bool m_running = false;
    QString m_account;
    StockShown m_stock = StockShown::Real;
    QSet<QString> m_wanted;
    std::set<Category> m_asked;
    Found m_found;
};

} // namespace solbargo
