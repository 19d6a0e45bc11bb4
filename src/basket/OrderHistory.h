#pragma once

#include "basket/BasketLine.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <vector>

namespace solbargo {

class LocalDatabase;

// An order as it left: what the buyer can find again and reopen.
struct PastOrder {
    // Waiting: kept because the server could not be reached, to be sent once it answers;
    // Sending: handed to the server by a send not yet over (after a crash, it may have gone).
    enum class State { Sent, MaybeSent, Waiting, Sending };

    qint64 id = 0;
    QString number;
    QDateTime sentAt;
    QString recipient;
    QString reference;
    QString address;
    double total = 0;
    State state = State::Sent;
    // The name of the basket it was made from; empty for orders kept before baskets had names.
    QString basket;
    // Empty in a listing; whole when found by id.
    QString document;
    std::vector<BasketLine> lines;
    // What a waiting order's send needs besides its document; kept for every order.
    QString sender;
    QString subject;
};

// An article of the account's past orders, as it was last ordered.
struct BoughtArticle {
    QString reference;
    QString designation;
    int quantity = 0;
    double unitPrice = 0;
    QDateTime orderedAt;
};

// The orders sent from this computer, kept per account in the local database beside the
// baskets: each one once, by its number, in one transaction.
class OrderHistory {
public:
    explicit OrderHistory(LocalDatabase &database) : m_database(database) { }

    // Keeps the order; one of the same number that may have been sent (a send after a lost
    // reply) is replaced by it, one sent never is. Throws StorageError.
    void record(const QString &account, const PastOrder &order);
    // The account's orders, newest first, without their documents and lines.
    std::vector<PastOrder> list(const QString &account) const;
    // One order whole; an id unknown to the account gives an order with id 0.
    PastOrder find(const QString &account, qint64 id) const;

    // Every article of the account's orders, once, the most recently ordered first.
    std::vector<BoughtArticle> boughtBefore(const QString &account) const;

    // The account's orders waiting for the network, oldest first, whole but for their lines.
    std::vector<PastOrder> waiting(const QString &account) const;
    int waitingCount(const QString &account) const;
    // Moves an order of the account from one state to another, its time set to `at`; false
    // when it was not in state `from` (nothing changes then).
    bool move(const QString &account, qint64 id, PastOrder::State from, PastOrder::State to, const QDateTime &at);
    // Forgets a waiting order of the account (cancelled, or put back into a basket); false
    // when it is not waiting.
    bool forgetWaiting(const QString &account, qint64 id);
    // Orders of the account left being sent when the application stopped: they may have gone,
    // and become "peut-être envoyée". Their numbers.
    QStringList settleInterrupted(const QString &account);

private:
    LocalDatabase &m_database;
};

// "envoyée", "peut-être envoyée" after a lost reply, "en attente d'envoi", "en cours d'envoi".
QString stateText(PastOrder::State state);

} // namespace solbargo
