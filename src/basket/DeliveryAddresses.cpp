/*
 * Holds the signed-in customer's delivery addresses in one table, filled by a background call and
 * closed at sign-out. follow ties fetch and clear to the sign-in's signals; both raise
 * m_generation, and an answer counts only while that number is still the one its fetch was given.
 * Reading the list or one address moves the current row of that same table.
 */
#include "basket/DeliveryAddresses.h"

#include "basket/DeliveryAddressFetch.h"
#include "server/proxy/RemoteCalls.h"
#include "server/proxy/TClientModule2.h"
#include "server/table/TableLoading.h"
#include "server/wire/RestErrorReport.h"
#include "signin/SignIn.h"

namespace solbargo {

DeliveryAddresses::DeliveryAddresses(RemoteCalls &calls, QObject *parent) : QObject(parent), m_calls(calls)
{
}

void DeliveryAddresses::fetch(const QString &account)
{
    const quint64 generation = ++m_generation;
    m_calls.run(
        this, [account](TServerMethods1Client &proxy) { return requestDeliveryAddresses(proxy, account); },
        [this, generation](DataSetsOutcome &outcome) {
            // With fetches 1 and 2 under way, the answer to 1 finds m_generation at 2 and is
            // dropped, whichever arrives first.
            if (generation != m_generation)
                return;
            // Failures other than the server's own error pass silently: the basket works
            // without addresses, and a message about them would come at an unrelated moment.
            if (outcome.failure)
                return;
            // A server error leaves the table as it was, and changed is still emitted after the
            // message.
            if (outcome.serverError) {
                emit serverErrorReported(ReportRestErrorText(m_calls.module()->DSRestConnection1,
                                                             DeliveryAddresses::tr("Lecture F_Livraison erreur"),
                                                             *outcome.serverError));
            } else {
                try {
                    loadSingleDataSet(m_table, outcome.result, ExpectedDataSet::DeliveryAddresses);
                } catch (...) {
                    // A list that does not load ends here, without changed.
                    return;
                }
            }
            emit changed();
        });
}

void DeliveryAddresses::follow(const SignIn &signIn)
{
    connect(&signIn, &SignIn::customerSignedIn, this, [this, &signIn] { fetch(signIn.accountNumber()); });
    connect(&signIn, &SignIn::signedOut, this, &DeliveryAddresses::clear);
}

void DeliveryAddresses::clear()
{
    // Makes the answer to a fetch still under way stale; otherwise it would fill the table again
    // after the sign-out.
    ++m_generation;
    m_table.Close();
    emit changed();
}

QStringList DeliveryAddresses::entries()
{
    return addressEntries(m_table);
}

DeliveryAddress DeliveryAddresses::chosen(int entryIndex)
{
    return chosenDeliveryAddress(m_table, entryIndex);
}

} // namespace solbargo
