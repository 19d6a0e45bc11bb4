/*
 * Makes the article query within the caller's own call and returns its result or its error as one
 * outcome.
 */
#include "catalogue/ArticleQuery.h"

namespace solbargo {

DataSetsOutcome queryArticles(TServerMethods1Client &proxy, const QString &account, const QString &criteria)
{
    return captureOutcome([&] { return proxy.Get_ClientArticlesCatalogueNames(account, criteria); });
}

} // namespace solbargo
