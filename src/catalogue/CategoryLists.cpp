/*
 * Asks for several categories with one background call each and hands every current outcome over
 * as it comes back. A generation number ties an outcome to its fetch: a new fetch or a cancel
 * raises it, so earlier calls may still end but their outcomes are dropped.
 */
#include "catalogue/CategoryLists.h"

#include "catalogue/SavedArticleLists.h"
#include "server/proxy/RemoteCalls.h"
#include "server/table/TableLoading.h"

#include <QRandomGenerator>

namespace solbargo {

CategoryLists::CategoryLists(RemoteCalls &calls, QObject *parent) : QObject(parent), m_calls(calls)
{
}

void CategoryLists::fetch(const QString &account, StockShown stock, const std::vector<Category> &categories)
{
    const quint64 generation = ++m_generation;
    // Set before the first call starts, because each outcome counts it down.
    m_waiting = int(categories.size());
    // With no category no outcome would come back, so the end is announced here, before `fetch`
    // returns.
    if (categories.empty())
        return emit finished();
    for (const Category category : categories) {
        m_calls.run(
            this,
            [account, stock, criteria = categoryCriteria(category)](TServerMethods1Client &proxy) {
                // Each call fills a table of its own, so calls running side by side share none.
                TFDMemTable table;
                loadSingleDataSet(table, proxy.Get_ClientArticlesCatalogueNames(account, criteria),
                                  ExpectedDataSet::Articles);
                return std::make_shared<const std::vector<Article>>(
                    articlesOf(table, stock, *QRandomGenerator::global()));
            },
            [this, generation, account, category](RemoteOutcome<ArticleList> &outcome) {
                // Leaves before the countdown too: `m_waiting` now belongs to a newer fetch, or is
                // 0 after a cancel.
                if (generation != m_generation)
                    return;
                handOver(account, category, outcome);
                if (--m_waiting == 0)
                    emit finished();
            });
    }
}

void CategoryLists::cancel()
{
    ++m_generation;
    // A cancelled fetch stops counting as running at once and does not emit `finished`.
    m_waiting = 0;
}

void CategoryLists::handOver(const QString &account, Category category, RemoteOutcome<ArticleList> &outcome)
{
    if (outcome.result) {
        keepListSoon(this, m_saved, account, category, {QDateTime::currentDateTime(), outcome.result});
        return emit listReceived(category, outcome.result, {});
    }
    // When no list was kept, control falls through and the category is reported missing.
    if (outcome.failure && isUnreachable(outcome.failure)) {
        if (const std::optional<SavedArticleList> kept = keptList(m_saved, account, category))
            return emit listReceived(category, kept->articles, kept->receivedAt);
    }
    if (outcome.serverError)
        return emit listMissing(category, {articleListRefusedText(m_calls, *outcome.serverError), {}});
    emit listMissing(category, describeFailure(outcome.failure));
}

} // namespace solbargo
