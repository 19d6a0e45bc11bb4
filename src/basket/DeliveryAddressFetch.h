#pragma once

#include "RemoteOutcome.h"

namespace solbargo {

// Asks the server for every delivery address of an account. Never throws.
DataSetsOutcome fetchDeliveryAddresses(TServerMethods1Client &proxy, const QString &account);

} // namespace solbargo
