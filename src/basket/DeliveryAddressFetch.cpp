#include "basket/DeliveryAddressFetch.h"

namespace solbargo {

namespace {

// The fixed arguments with which the server returns the whole list of an account's
// delivery addresses.
constexpr qint32 EveryAddress = -5;
constexpr qint32 NotForShipping = 0;

} // namespace

std::shared_ptr<const TFDJSONDataSets> requestDeliveryAddresses(TServerMethods1Client &proxy, const QString &account)
{
    return proxy.GetAddLivraisonNames(EveryAddress, NotForShipping, account);
}

DataSetsOutcome fetchDeliveryAddresses(TServerMethods1Client &proxy, const QString &account)
{
    return captureOutcome([&] { return requestDeliveryAddresses(proxy, account); });
}

} // namespace solbargo
