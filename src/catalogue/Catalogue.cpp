#include "Catalogue.h"

#include "server/proxy/RemoteCalls.h"
#include "server/proxy/TClientModule2.h"
#include "server/wire/RestErrorReport.h"
#include "table/TableLoading.h"

#include <QRandomGenerator>

namespace solbargo {

Catalogue::Catalogue(RemoteCalls &calls, QObject *parent) : QObject(parent), m_calls(calls) {}

void Catalogue::choose(Category category)
{
    m_category = category;
    m_criteria = categoryCriteria(category);
}

void Catalogue::refresh(const QString &account, StockShown stock)
{
    const quint64 generation = ++m_generation;
    if (m_loading++ == 0)
        emit loadingChanged(true);
    m_calls.run(
        this,
        [account, criteria = m_criteria](TServerMethods1Client &proxy) {
            return proxy.Get_ClientArticlesCatalogueNames(account, criteria);
        },
        [this, generation, stock](DataSetsOutcome &outcome) { complete(generation, stock, outcome); });
}

void Catalogue::complete(quint64 generation, StockShown stock, DataSetsOutcome &outcome)
{
    // A refresh started since then owns the list: this older outcome must not show.
    if (generation == m_generation) {
        try {
            if (outcome.failure)
                std::rethrow_exception(outcome.failure);
            if (outcome.serverError) {
                m_articleTable.Close();
                emit serverErrorReported(ReportRestErrorText(m_calls.module()->DSRestConnection1,
                                                             QStringLiteral("Lecture Stock Articles erreur"),
                                                             *outcome.serverError));
            } else {
                loadSingleDataSet(m_articleTable, outcome.result, ExpectedDataSet::Articles);
            }
            if (m_articleTable.Active()) {
                auto articles = std::make_shared<const std::vector<Article>>(
                    articlesOf(m_articleTable, stock, *QRandomGenerator::global()));
                for (const Article &article : *articles)
                    m_latest.insert(article.reference, article);
                emit articlesShown(articles);
            }
        } catch (...) {
            emit failed(describeFailure(std::current_exception()));
        }
    }
    if (--m_loading == 0)
        emit loadingChanged(false);
}

} // namespace solbargo
