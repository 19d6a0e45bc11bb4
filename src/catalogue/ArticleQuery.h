#pragma once

#include "server/proxy/RemoteOutcome.h"

namespace solbargo {

// Asks the server for the articles of a category for an account. Never throws.
DataSetsOutcome queryArticles(TServerMethods1Client &proxy, const QString &account, const QString &criteria);

} // namespace solbargo
