#include "DeliveryAddressFetch.h"

namespace solbargo {

namespace {

// The fixed arguments with which the server returns the whole list of an account's
// delivery addresses.
constexpr qint32 LiNo = -5;
constexpr qint32 DoExpedit = 0;

} // namespace

DataSetsOutcome fetchDeliveryAddresses(TServerMethods1Client &proxy, const QString &account)
{
    return captureOutcome([&] { return proxy.GetAddLivraisonNames(LiNo, DoExpedit, account); });
}

} // namespace solbargo
