#pragma once

#include "basket/BasketLine.h"

#include <QDateTime>
#include <QString>

#include <vector>

namespace solbargo {

class LocalDatabase;

// An order as it left: what the buyer can find again and reopen.
struct PastOrder {
    enum class State { Sent, MaybeSent };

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

private:
    LocalDatabase &m_database;
};

// "envoyée", or "peut-être envoyée" after a lost reply.
QString stateText(PastOrder::State state);

} // namespace solbargo
