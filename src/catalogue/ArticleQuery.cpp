#include "ArticleQuery.h"

namespace solbargo {

ArticleQueryOutcome queryArticles(TServerMethods1Client &proxy, const QString &account, const QString &criteria)
{
    ArticleQueryOutcome outcome;
    try {
        outcome.dataSets = proxy.Get_ClientArticlesCatalogueNames(account, criteria);
    } catch (const TDSRestProtocolException &error) {
        outcome.serverError = error;
    } catch (...) {
        outcome.failure = std::current_exception();
    }
    return outcome;
}

} // namespace solbargo
