#pragma once

#include "catalogue/Article.h"
#include "catalogue/Category.h"
#include "server/table/TFDMemTable.h"
#include "server/wire/Failure.h"

#include <QDateTime>
#include <QHash>
#include <QObject>

#include <memory>
#include <optional>
#include <vector>

namespace solbargo {

class RemoteCalls;
class SavedArticleLists;
class TDSRestProtocolException;
template <typename Result> struct RemoteOutcome;
using DataSetsOutcome = RemoteOutcome<std::shared_ptr<const payload::TFDJSONDataSets>>;

// What the user reads when the server refuses a category's list.
QString articleListRefusedText(RemoteCalls &calls, const TDSRestProtocolException &error);

// The category being browsed and its articles. A query runs in the background; when
// queries overlap only the latest one's outcome is shown, and the loading state lasts
// until every one has come back. Each list received is kept (SavedArticleLists); when the
// server cannot be reached, the list kept for the category is shown instead, with its time.
class Catalogue final : public QObject {
    Q_OBJECT

public:
    explicit Catalogue(RemoteCalls &calls, QObject *parent = nullptr);

    std::optional<Category> category() const { return m_category; }
    // The condition sent with the query; empty before a category is chosen.
    const QString &criteria() const { return m_criteria; }
    void choose(Category category);
    // Where lists are kept and found again; none keeps nothing.
    void setSavedLists(SavedArticleLists *saved) { m_saved = saved; }

    // Asks the server for the current category's articles with the account's prices.
    void refresh(const QString &account, StockShown stock);
    bool isLoading() const { return m_loading > 0; }
    // The latest article read for each reference shown during this run, for the account of the
    // last refresh.
    const QHash<QString, Article> &latestArticles(const QString &account) const;

signals:
    void loadingChanged(bool loading);
    // The articles to show, once a query's outcome has been read.
    void articlesShown(const ArticleList &articles);
    // Right after articlesShown, when the articles are the list kept from an earlier visit.
    void savedListShown(const QDateTime &receivedAt);
    // The server's own error, under the operation's name (a plain message); the list then
    // stays empty: never another category's articles under this one's title.
    void serverErrorReported(const QString &message);
    void failed(const Failure &failure);

private:
    void complete(quint64 generation, const QString &account, StockShown stock, DataSetsOutcome &outcome);
    void read(const QString &account, StockShown stock, DataSetsOutcome &outcome);
    void show(const ArticleList &articles);
    // Shows the list kept for the category; false when there is none.
    bool showSaved(const QString &account);

    RemoteCalls &m_calls;
    SavedArticleLists *m_saved = nullptr;
    std::optional<Category> m_category;
    QString m_criteria;
    TFDMemTable m_articleTable;
    quint64 m_generation = 0;
    int m_loading = 0;
    QHash<QString, Article> m_latest;
    QString m_latestAccount;
};

} // namespace solbargo
