#include "basket/OrderSending.h"

#include "server/proxy/RemoteCalls.h"
#include "server/wire/RestErrors.h"

namespace solbargo {

namespace {

// Whether the server had the whole request when the exchange failed.
bool requestReachedServer(std::exception_ptr failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const TransportError &e) {
        return e.requestSent;
    } catch (const ReplyFormatError &) {
        return true;
    } catch (...) {
        return false;
    }
}

// Whether the exchange failed before the server could read the request: nothing went.
bool serverNotReached(std::exception_ptr failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const TransportError &e) {
        // A certificate refused or a reply too large will not mend itself by waiting.
        return !e.requestSent && e.kind != TransportError::Kind::Tls && e.kind != TransportError::Kind::TooLarge;
    } catch (...) {
        return false;
    }
}

} // namespace

OrderSending::OrderSending(RemoteCalls &calls, QObject *parent) : QObject(parent), m_calls(calls)
{
}

void OrderSending::send(const OrderMail &mail, const QString &sender)
{
    if (m_running)
        return;
    m_running = true;
    m_calls.run(
        this,
        [mail, sender](TServerMethods1Client &proxy) {
            return proxy.EmailSmtp(sender, mail.recipient, mail.subject, mail.document);
        },
        [this](RemoteOutcome<bool> &outcome) {
            m_running = false;
            if (outcome.serverError)
                emit failed({QString::fromUtf8(outcome.serverError->what()), {}});
            else if (outcome.failure && requestReachedServer(outcome.failure))
                emit maybeSent(describeFailure(outcome.failure));
            else if (outcome.failure && serverNotReached(outcome.failure))
                emit unreachable(describeFailure(outcome.failure));
            else if (outcome.failure)
                emit failed(describeFailure(outcome.failure));
            else if (outcome.result)
                emit sent();
            else
                emit refused();
        });
}

} // namespace solbargo
