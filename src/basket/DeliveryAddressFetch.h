#pragma once

#include "server/proxy/RemoteOutcome.h"

namespace solbargo {

// Asks the server for every delivery address of an account.
std::shared_ptr<const TFDJSONDataSets> requestDeliveryAddresses(TServerMethods1Client &proxy, const QString &account);

// The same, with whatever it gives or throws kept in the outcome. Never throws.
DataSetsOutcome fetchDeliveryAddresses(TServerMethods1Client &proxy, const QString &account);

} // namespace solbargo
