/*
 * Sends the signed-in account's waiting orders one at a time and records each step in the order
 * history. sendNext() marks the first waiting order as Sending and hands it to OrderSending; the
 * outcome signals call finish() to store the new state, then go on to the next order, start the
 * retry timer or pause the queue. m_inFlight bars a second send meanwhile and, with
 * m_inFlightAccount, outlives a sign-out, so the outcome is stored under the account that sent the
 * order.
 */
#include "basket/WaitingOrders.h"

#include "basket/OrderSending.h"
#include "signin/SignIn.h"
#include "storage/LocalDatabase.h"

namespace solbargo {

WaitingOrders::WaitingOrders(RemoteCalls &calls, QObject *parent)
    : QObject(parent), m_sending(new OrderSending(calls, this))
{
    m_retry.setSingleShot(true);
    connect(&m_retry, &QTimer::timeout, this, &WaitingOrders::sendNext);
    connect(m_sending, &OrderSending::sent, this, [this] {
        // Copied first, because finish() empties m_inFlight.
        const QString number = m_inFlight->number;
        finish(PastOrder::State::Sent);
        m_delayMs = m_firstDelayMs;
        emit wentOut(number);
        sendNext();
    });
    connect(m_sending, &OrderSending::unreachable, this, [this] {
        finish(PastOrder::State::Waiting);
        // The current delay is used, then doubled up to the longest: with 1000 and 5000 ms the
        // waits are 1000, 2000, 4000, 5000 and 5000 again. An order sent or a sign-in brings back
        // the first delay.
        m_retry.start(m_delayMs);
        m_delayMs = qMin(m_delayMs * 2, m_longestDelayMs);
    });
    connect(m_sending, &OrderSending::maybeSent, this, [this](const Failure &failure) {
        const QString number = m_inFlight->number;
        // Not put back to Waiting: sending it again by itself could order the same goods twice.
        // The orders behind it go on.
        finish(PastOrder::State::MaybeSent);
        emit maybeSent({tr("La commande en attente n° %1 a peut-être été envoyée. Vérifiez auprès de votre "
                           "commercial avant de la renvoyer.")
                            .arg(number),
                        failure.text + u'\n' + failure.details});
        sendNext();
    });
    const auto refused = [this](const Failure &failure) {
        const QString number = m_inFlight->number;
        finish(PastOrder::State::Waiting);
        // The refused order is waiting again and would hold the queue in a loop of refusals, so
        // sending stops until signedIn() clears the pause.
        m_paused = true;
        emit failed({tr("La commande en attente n° %1 n'a pas pu partir : le serveur l'a refusée. "
                        "Ouvrez-la dans « Mes commandes » pour la remettre au panier ou l'annuler.")
                         .arg(number),
                     failure.text + u'\n' + failure.details});
    };
    connect(m_sending, &OrderSending::refused, this, [refused] { refused({QStringLiteral("mail refused"), {}}); });
    connect(m_sending, &OrderSending::failed, this, refused);
}

void WaitingOrders::setRetryDelays(int firstMs, int longestMs)
{
    m_firstDelayMs = m_delayMs = firstMs;
    m_longestDelayMs = longestMs;
}

void WaitingOrders::follow(const SignIn &signIn)
{
    connect(&signIn, &SignIn::customerSignedIn, this, [this, &signIn] { signedIn(signIn.accountNumber()); });
    connect(&signIn, &SignIn::signedOut, this, &WaitingOrders::signedOut);
}

void WaitingOrders::signedIn(const QString &account)
{
    m_account = account;
    m_paused = false;
    m_delayMs = m_firstDelayMs;
    // Orders left being sent by an application that stopped may have gone; the one this
    // application is sending will say itself.
    QStringList interrupted;
    if (m_history && !(m_inFlight && m_inFlightAccount == account))
        store([&] { interrupted = m_history->settleInterrupted(account); });
    if (!interrupted.isEmpty()) {
        emit maybeSent({tr("L'envoi de la commande n° %1 a été interrompu : elle a peut-être été envoyée. "
                           "Vérifiez auprès de votre commercial avant de la renvoyer.")
                            .arg(interrupted.join(QStringLiteral(", n° "))),
                        {}});
    }
    updateCount();
    sendNext();
}

void WaitingOrders::signedOut()
{
    // With no account, sendNext() does nothing. An order in flight is left alone, and its outcome
    // is still recorded.
    m_account.clear();
    m_retry.stop();
    updateCount();
}

void WaitingOrders::serverAnswered()
{
    // An answer shows the server can be reached, so the rest of the retry delay is not waited out.
    if (m_count > 0)
        sendNext();
}

void WaitingOrders::kept()
{
    updateCount();
    // A send under way decides itself what comes next, and a timer already running is not
    // restarted, or each new order would push the retry back.
    if (!m_inFlight && !m_retry.isActive())
        m_retry.start(m_delayMs);
}

bool WaitingOrders::cancel(qint64 id)
{
    bool cancelled = false;
    if (m_history && !m_account.isEmpty())
        store([&] { cancelled = m_history->forgetWaiting(m_account, id); });
    updateCount();
    return cancelled;
}

std::optional<PastOrder> WaitingOrders::takeBack(qint64 id)
{
    if (!m_history || m_account.isEmpty())
        return std::nullopt;
    PastOrder order;
    bool taken = false;
    store([&] {
        order = m_history->find(m_account, id);
        // Forgotten only while still Waiting, and given back only if that worked, so an order
        // cannot be both in the queue and in the buyer's hands.
        taken = order.state == PastOrder::State::Waiting && m_history->forgetWaiting(m_account, id);
    });
    updateCount();
    return taken ? std::optional(order) : std::nullopt;
}

void WaitingOrders::sendNext()
{
    if (!m_history || m_account.isEmpty() || m_inFlight || m_paused)
        return;
    std::vector<PastOrder> orders;
    store([&] { orders = m_history->waiting(m_account); });
    if (orders.empty())
        return m_retry.stop();
    PastOrder &order = orders.front();
    // Marked before it leaves: from now on, a stop leaves it "may have been sent".
    bool marked = false;
    store([&] {
        marked =
            m_history->move(m_account, order.id, PastOrder::State::Waiting, PastOrder::State::Sending, order.sentAt);
    });
    // Without the mark nothing is sent: a stop would leave an order that went out as Waiting, to
    // be sent a second time.
    if (!marked)
        return;
    m_retry.stop();
    // Set before send(), since the outcome handlers read the order from here.
    m_inFlight = order;
    m_inFlightAccount = m_account;
    m_sending->send(
        {.recipient = order.recipient, .subject = order.subject, .document = order.document, .number = order.number},
        order.sender);
}

void WaitingOrders::finish(PastOrder::State state)
{
    // Needs an order in flight, so it runs once per send. Emptying m_inFlight lets the sendNext()
    // that may follow go ahead.
    const PastOrder order = *std::exchange(m_inFlight, std::nullopt);
    // A waiting order keeps its place in the queue; one that left takes the time it left.
    const QDateTime at = state == PastOrder::State::Waiting ? order.sentAt : m_clock();
    // Uses the account the order was sent under, as another one, or none, may be signed in by now.
    store([&] { m_history->move(m_inFlightAccount, order.id, PastOrder::State::Sending, state, at); });
    updateCount();
}

void WaitingOrders::updateCount()
{
    // No account counts as no waiting orders, so a sign-out brings the count to 0.
    int count = 0;
    if (m_history && !m_account.isEmpty())
        store([&] { count = m_history->waitingCount(m_account); });
    if (count != std::exchange(m_count, count))
        emit countChanged(count);
}

void WaitingOrders::store(const std::function<void()> &work)
{
    storeOrWarn("waiting orders", work);
}

} // namespace solbargo
