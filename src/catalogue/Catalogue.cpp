/*
 * Loads and shows the articles of the chosen category. A refresh sends the query to a background
 * call, `complete` drops an outcome that a later refresh has overtaken, and `read` turns the
 * remaining one into a fresh list, a kept list or an error. Choosing a category only sets the
 * condition, so it has to come before the refresh that is to use it. Fresh and kept lists both
 * pass through `show`, which also fills the map of latest articles.
 */
#include "catalogue/Catalogue.h"

#include "catalogue/SavedArticleLists.h"
#include "server/proxy/RemoteCalls.h"
#include "server/proxy/TClientModule2.h"
#include "server/table/TableLoading.h"
#include "server/wire/RestErrorReport.h"

#include <QRandomGenerator>

namespace solbargo {

Catalogue::Catalogue(RemoteCalls &calls, QObject *parent) : QObject(parent), m_calls(calls)
{
}

void Catalogue::choose(Category category)
{
    m_category = category;
    m_criteria = categoryCriteria(category);
}

void Catalogue::refresh(const QString &account, StockShown stock)
{
    // Another account's prices are not this one's.
    if (account != std::exchange(m_latestAccount, account))
        m_latest.clear();
    // With two overlapping refreshes, numbered 1 and 2, `m_loading` reaches 2. When 1 comes back
    // it is ignored and the count drops to 1 without a signal; when 2 comes back it is shown and
    // loading ends.
    const quint64 generation = ++m_generation;
    if (m_loading++ == 0)
        emit loadingChanged(true);
    m_calls.run(
        this,
        [account, criteria = m_criteria](TServerMethods1Client &proxy) {
            // The condition was copied when the refresh began, so choosing another category does
            // not alter a query under way.
            return proxy.Get_ClientArticlesCatalogueNames(account, criteria);
        },
        [this, generation, account, stock](DataSetsOutcome &outcome) {
            complete(generation, account, stock, outcome);
        });
}

void Catalogue::complete(quint64 generation, const QString &account, StockShown stock, DataSetsOutcome &outcome)
{
    // A refresh started since then owns the list: this older outcome must not show.
    if (generation == m_generation) {
        try {
            read(account, stock, outcome);
        } catch (...) {
            emit failed(describeFailure(std::current_exception()));
        }
    }
    // Counted down outside the generation test, since overtaken refreshes were counted too:
    // skipping them would leave the loading state on for good.
    if (--m_loading == 0)
        emit loadingChanged(false);
}

void Catalogue::read(const QString &account, StockShown stock, DataSetsOutcome &outcome)
{
    if (outcome.failure) {
        if (isUnreachable(outcome.failure) && showSaved(account))
            return;
        // Caught in `complete`, which reports it through `failed`.
        std::rethrow_exception(outcome.failure);
    }
    if (outcome.serverError) {
        m_articleTable.Close();
        emit serverErrorReported(articleListRefusedText(m_calls, *outcome.serverError));
        return;
    }
    loadSingleDataSet(m_articleTable, outcome.result, ExpectedDataSet::Articles);
    if (!m_articleTable.Active())
        return;
    auto articles =
        std::make_shared<const std::vector<Article>>(articlesOf(m_articleTable, stock, *QRandomGenerator::global()));
    show(articles);
    if (m_category)
        keepListSoon(this, m_saved, account, *m_category, {QDateTime::currentDateTime(), articles});
}

const QHash<QString, Article> &Catalogue::latestArticles(const QString &account) const
{
    // The caller gets a reference, so the empty map must outlive the call.
    static const QHash<QString, Article> none;
    return account == m_latestAccount ? m_latest : none;
}

void Catalogue::show(const ArticleList &articles)
{
    // Nothing is cleared here: articles of categories shown earlier stay known, and a reference
    // met again takes its newest values.
    m_latest.reserve(m_latest.size() + qsizetype(articles->size()));
    for (const Article &article : *articles)
        m_latest.insert(article.reference, article);
    emit articlesShown(articles);
}

bool Catalogue::showSaved(const QString &account)
{
    const std::optional<SavedArticleList> saved = m_category ? keptList(m_saved, account, *m_category) : std::nullopt;
    if (!saved)
        return false;
    show(saved->articles);
    emit savedListShown(saved->receivedAt);
    return true;
}

QString articleListRefusedText(RemoteCalls &calls, const TDSRestProtocolException &error)
{
    return ReportRestErrorText(calls.module()->DSRestConnection1, Catalogue::tr("Lecture Stock Articles erreur"),
                               error);
}

} // namespace solbargo
