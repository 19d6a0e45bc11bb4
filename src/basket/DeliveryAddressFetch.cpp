#include "DeliveryAddressFetch.h"

namespace solbargo {

namespace {

// The fixed arguments with which the server returns the whole list of an account's
// delivery addresses.
constexpr qint32 LiNo = -5;
constexpr qint32 DoExpedit = 0;

} // namespace

DeliveryAddressOutcome fetchDeliveryAddresses(TServerMethods1Client &proxy, const QString &account)
{
    DeliveryAddressOutcome outcome;
    try {
        outcome.dataSets = proxy.GetAddLivraisonNames(LiNo, DoExpedit, account);
    } catch (const TDSRestProtocolException &error) {
        outcome.serverError = error;
    } catch (...) {
        outcome.failure = std::current_exception();
    }
    return outcome;
}

} // namespace solbargo
