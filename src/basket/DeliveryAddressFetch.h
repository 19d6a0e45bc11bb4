#pragma once

#include "RestErrors.h"
#include "TServerMethods1Client.h"

#include <exception>
#include <memory>
#include <optional>

namespace solbargo {

// What the delivery address request brought back: the dataset list, the server's error,
// or any other failure. Made on a pool thread and handed whole to the user-interface thread.
struct DeliveryAddressOutcome {
    std::shared_ptr<const TFDJSONDataSets> dataSets;
    std::optional<TDSRestProtocolException> serverError;
    std::exception_ptr failure;
};

// Asks the server for every delivery address of an account. Never throws.
DeliveryAddressOutcome fetchDeliveryAddresses(TServerMethods1Client &proxy, const QString &account);

} // namespace solbargo
