#pragma once

#include "basket/QuickOrderLines.h"
#include "basket/QuickOrderReport.h"
#include "catalogue/Catalogue.h"

#include <QObject>
#include <QSet>

namespace solbargo {

class CategoryLists;
class RemoteCalls;
class SavedArticleLists;

// The lines of a quick order checked against the catalogue as the account sees it today: the
// lists of the nine categories (the kept ones when the server cannot be reached) are read in
// the background, then each line is found, merged into an earlier one, unknown or refused.
class QuickOrderCheck final : public QObject {
    Q_OBJECT

public:
    explicit QuickOrderCheck(RemoteCalls &calls, QObject *parent = nullptr);

    void setSavedLists(SavedArticleLists *saved);
    void start(QuickOrderLines lines, const QString &account, StockShown stock);
    // Drops the check under way: nothing is told.
    void cancel();
    bool isRunning() const { return m_running; }

signals:
    void runningChanged(bool running);
    void finished(const QuickOrderReport &report);

private:
    void setRunning(bool running);

    CategoryLists *m_lists;
    bool m_running = false;
    QuickOrderLines m_lines;
    QSet<QString> m_wanted;
    QHash<QString, ListedArticle> m_listed;
    bool m_everyCategoryRead = true;
    QDateTime m_oldestSavedList;
};

} // namespace solbargo
