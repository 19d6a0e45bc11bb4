#pragma once

#include "basket/OrderHistory.h"
#include "server/wire/Failure.h"

#include <QDateTime>
#include <QObject>
#include <QTimer>

#include <functional>
#include <optional>

namespace solbargo {

class OrderSending;
class RemoteCalls;
class SignIn;

// The orders kept while the server could not be reached, sent for the signed-in customer as
// soon as it answers: at the sign-in, after any call it answered, and on a timer that waits
// longer after each try that finds it still out of reach. One at a time, oldest first. Each
// goes out once: it is marked as being sent before its request leaves, so that one whose
// send was cut short (its answer lost, or the application stopped meanwhile) becomes "may
// have been sent" and is never sent again without the buyer.
class WaitingOrders final : public QObject {
    Q_OBJECT

public:
    using Clock = std::function<QDateTime()>;

    explicit WaitingOrders(RemoteCalls &calls, QObject *parent = nullptr);

    // Where the orders are kept; none keeps none.
    void setHistory(OrderHistory *history) { m_history = history; }
    void setClock(Clock clock) { m_clock = std::move(clock); }
    // The wait after the first try that finds the server out of reach, doubled at each such
    // try up to `longestMs`.
    void setRetryDelays(int firstMs, int longestMs);

    // A customer's sign-in starts the sending of that account's orders; a sign-out stops it
    // (a send under way still ends).
    void follow(const SignIn &signIn);
    void signedIn(const QString &account);
    void signedOut();
    // The server answered a call: whatever waits goes now.
    void serverAnswered();
    // An order was just kept waiting: counted, and tried after the first wait.
    void kept();

    // The signed-in account's waiting orders.
    int count() const { return m_count; }
    // A waiting order of the account given up; false when it is not waiting (being sent).
    bool cancel(qint64 id);
    // A waiting order of the account taken back, whole, to be put into a basket; none when it
    // is not waiting.
    std::optional<PastOrder> takeBack(qint64 id);

signals:
    void countChanged(int count);
    // A waiting order went: the server mailed it.
    void wentOut(const QString &number);
    // Orders that may have gone (an answer lost, or a send cut short by a stop): never sent
    // again without the buyer. What the buyer is told.
    void maybeSent(const Failure &failure);
    // The server refused an order: it stays waiting, and is not tried again before the next
    // sign-in. What the buyer is told.
    void failed(const Failure &failure);

private:
    void sendNext();
    void finish(PastOrder::State state);
    void updateCount();
    // Runs a read or change of the kept orders; a failing database is logged, and the orders
    // stay as the database last had them.
    void store(const std::function<void()> &work);

    OrderSending *m_sending;
    OrderHistory *m_history = nullptr;
    Clock m_clock = &QDateTime::currentDateTime;
    QTimer m_retry;
    int m_firstDelayMs = 30'000;
    int m_longestDelayMs = 5 * 60'000;
    int m_delayMs = 30'000;
    QString m_account;
    bool m_paused = false;
    int m_count = 0;
    // The order being sent, and whose it is: its outcome comes back even after a sign-out.
    std::optional<PastOrder> m_inFlight;
    QString m_inFlightAccount;
};

} // namespace solbargo
