#pragma once

#include "catalogue/Catalogue.h"

#include <QDateTime>
#include <QObject>

#include <vector>

namespace solbargo {

class RemoteCalls;
class SavedArticleLists;

// The article lists of several categories for an account, asked for together in the
// background and handed over one by one as they arrive: from the server (and then kept), or,
// when the server cannot be reached, the list kept from an earlier visit. Lists are read on
// the pool's threads, so a large catalogue never holds up the window.
class CategoryLists final : public QObject {
    Q_OBJECT

public:
    CategoryLists(RemoteCalls &calls, QObject *parent = nullptr);

    void setSavedLists(SavedArticleLists *saved) { m_saved = saved; }

    // Starts anew: what an earlier fetch still brings is dropped.
    void fetch(const QString &account, StockShown stock, const std::vector<Category> &categories);
    // Drops what the fetch under way still brings.
    void cancel();
    bool isRunning() const { return m_waiting > 0; }

signals:
    // `savedAt` is the time of the kept list shown in place of the server's, invalid for a
    // list fresh from the server.
    void listReceived(Category category, const ArticleList &articles, const QDateTime &savedAt);
    // Neither the server nor this computer had the category's list.
    void listMissing(Category category, const Failure &failure);
    // Every category of the fetch has been handed over, received or missing.
    void finished();

private:
    void handOver(const QString &account, Category category, RemoteOutcome<ArticleList> &outcome);

    RemoteCalls &m_calls;
    SavedArticleLists *m_saved = nullptr;
    quint64 m_generation = 0;
    int m_waiting = 0;
};

} // namespace solbargo
