#pragma once

#include "RestErrors.h"
#include "TServerMethods1Client.h"

#include <exception>
#include <memory>
#include <optional>

namespace solbargo {

// What the article query brought back: the dataset list, the server's error, or any other
// failure. Made on a pool thread and handed whole to the user-interface thread.
struct ArticleQueryOutcome {
    std::shared_ptr<const TFDJSONDataSets> dataSets;
    std::optional<TDSRestProtocolException> serverError;
    std::exception_ptr failure;
};

// Asks the server for the articles of a category for an account. Never throws.
ArticleQueryOutcome queryArticles(TServerMethods1Client &proxy, const QString &account, const QString &criteria);

} // namespace solbargo
