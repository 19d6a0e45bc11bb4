#pragma once

#include "basket/OrderMail.h"

#include "server/wire/Failure.h"

#include <QObject>

namespace solbargo {

class RemoteCalls;

// Hands an order to the server, which mails it, in the background.
class OrderSending final : public QObject {
    Q_OBJECT

public:
    explicit OrderSending(RemoteCalls &calls, QObject *parent = nullptr);

    // True from a send until its outcome; a send asked for meanwhile is ignored.
    bool isRunning() const { return m_running; }
    void send(const OrderMail &mail, const QString &sender);

signals:
    void sent();
    // The server answered that it did not send the mail.
    void refused();
    // The server took the whole request but its answer was lost or unreadable: the mail
    // may have gone.
    void maybeSent(const Failure &failure);
    // The request never reached the server (refused, no route, name not found, a time-out
    // before it went out): nothing can have been mailed.
    void unreachable(const Failure &failure);
    // An error reply, or any other failure, with its message.
    void failed(const Failure &failure);

private:
    RemoteCalls &m_calls;
    bool m_running = false;
};

} // namespace solbargo
