#pragma once

#include "basket/ArticleCheck.h"
#include "basket/OrderHistory.h"
#include "basket/OrderMail.h"
#include "server/wire/Failure.h"

#include <QDateTime>
#include <QObject>

#include <functional>
#include <optional>

namespace solbargo {

class Basket;
class OrderHistory;
class OrderSending;
class RemoteCalls;
class DeliveryAddresses;
struct CustomerRecord;

// The order's life from the basket to the history. Before an order is made, every line of the
// basket is checked against the articles as they are now, so that no mail goes at prices the
// buyer was not shown. An order is prepared from one snapshot of the basket, numbered then;
// that snapshot is what the preview shows, what is sent and what the history keeps, whatever
// the basket does meanwhile. A send whose answer was lost may
// have gone: for ten minutes a new send of that order is asked about first.
class Checkout final : public QObject {
    Q_OBJECT

public:
    struct Settings {
        QString bannerImageUrl; // the banner at the top of the document
        QString fallbackRecipient; // for customers with no sales contact
    };
    using Clock = std::function<QDateTime()>;
    // The account's next order number, above the last one its basket knows.
    using Numbering = std::function<int(const QString &account, int atLeast)>;

    Checkout(RemoteCalls &calls, Basket &basket, DeliveryAddresses &addresses, Settings settings,
             QObject *parent = nullptr);

    // Where sent orders are kept; none keeps nothing.
    void setHistory(OrderHistory *history) { m_history = history; }
    // Where the lists kept for browsing without a network are found.
    void setSavedLists(SavedArticleLists *saved) { m_check->setSavedLists(saved); }
    // The time the order's moment and the repeat rule read (tests set their own).
    void setClock(Clock clock) { m_clock = std::move(clock); }
    // Where order numbers come from; without it, the basket's own count goes on.
    void setNumbering(Numbering numbering) { m_numbering = std::move(numbering); }

    // Checks every line of the basket against the articles as they are now, in the background:
    // changed prices and designations are taken, articles gone leave the basket, and
    // basketChecked says what changed. `forOrder` when the buyer asked for the order, which is
    // made next. A check asked for while one runs is ignored.
    void checkBasket(const QString &account, StockShown stock, bool forOrder);
    bool isChecking() const { return m_check->isRunning(); }
    // Drops the check under way (a sign-out).
    void cancelCheck();

    // Whether the customer has several delivery addresses and the basket names none: the
    // buyer is asked before the order is made.
    bool addressUnchosen() const;
    // The basket's order as it is now, for the account, numbered: the order shown and sent.
    // The delivery address is the one of the customer's addresses the basket names, if any.
    const OrderMail &prepare(const QString &account, const CustomerRecord &customer);
    const OrderMail &order() const { return m_order.mail; }

    bool isSending() const;
    // Sends the prepared order from the sender's address. When an earlier send of it may have
    // gone less than ten minutes ago, repeatQuestioned comes first and nothing is sent.
    void send(const QString &sender);
    // Sends it even so: the buyer answered the question.
    void sendAgain(const QString &sender);

signals:
    void checkingChanged(bool checking);
    // The basket is checked: what changed, for the buyer (empty when nothing did), and the
    // time of the kept lists the prices come from when the server could not be reached.
    void basketChecked(const QString &report, const QDateTime &keptListsAt, bool forOrder);
    void sendingChanged(bool sending);
    // "This order may have gone already: send it even so?"
    void repeatQuestioned(const QString &sender);
    // The order went: it is in the history and the basket is empty (a customer's only
    // delivery address stays chosen).
    void sent();
    // The order did not go: the sender's address refused, the mail refused by the server, the
    // server out of reach, an error.
    void failed(const Failure &failure);
    // The server could not be reached: the order is kept as waiting, to go once it answers,
    // and the basket is emptied as after a send.
    void waiting();
    // The request reached the server and its answer was lost: kept in the history as maybe
    // sent, the basket kept. The failure says so and holds what went wrong in its details.
    void maybeSent(const Failure &failure);

private:
    void applyCheck(const ArticleCheck::Found &found);
    // Keeps the prepared order in the history in that state; false when it could not be kept.
    bool record(PastOrder::State state);
    // The basket after its order left: empty, a customer's only address still chosen.
    void orderLeft();

    // The prepared order: what was sent, for whom, from which lines.
    struct Snapshot {
        OrderMail mail;
        QString account;
        QString reference;
        QString basketName;
        QString addressText;
        std::vector<BasketLine> lines;
        double total = 0;
        QString sender;
    };

    Basket &m_basket;
    DeliveryAddresses &m_addresses;
    ArticleCheck *m_check;
    bool m_checkForOrder = false;
    Settings m_settings;
    OrderSending *m_sending;
    OrderHistory *m_history = nullptr;
    Clock m_clock = &QDateTime::currentDateTime;
    Numbering m_numbering;
    Snapshot m_order;
    // The time of the kept lists the last check took its prices from; invalid when the server
    // gave them.
    QDateTime m_pricesFrom;
};

struct ArticleChanges;

// What a check of the basket tells the buyer: the prices, designations and articles that
// changed, in the reorder's words; empty when nothing did.
QString basketCheckReport(const ArticleChanges &changes, const QDateTime &keptListsAt);

} // namespace solbargo
