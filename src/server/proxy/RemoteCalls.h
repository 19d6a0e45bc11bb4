#pragma once

#include "server/proxy/RemoteOutcome.h"
#include "server/wire/RestErrorReport.h"

#include <QFuture>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QtConcurrent/QtConcurrentRun>

#include <functional>
#include <mutex>
#include <stdexcept>
#include <vector>

namespace solbargo {

class TClientModule2;

// The session could not be opened again: the account's sign-in was refused.
class SessionRenewalRefused : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Runs remote calls on the thread pool and hands each outcome to the thread of a context
// object as one queued call, so the window's thread never waits for the server. Calls take
// turns on the one proxy (its lock). A call the server answers with a lost session is made
// again once, in a new session opened by the renewal set here (signing in again). Whoever
// owns the contexts waits for the calls to end (waitForAll) before the contexts go.
class RemoteCalls {
public:
    // Signs the account in again on a new session; throws SessionRenewalRefused when refused.
    using SessionRenewal = std::function<void(TServerMethods1Client &)>;

    RemoteCalls() = default;
    ~RemoteCalls() { waitForAll(); }
    RemoteCalls(const RemoteCalls &) = delete;
    RemoteCalls &operator=(const RemoteCalls &) = delete;

    // The data module is made after the window; a call before it fails with a clear error.
    void setModule(TClientModule2 *module) { m_module = module; }
    TClientModule2 *module() const { return m_module; }

    // `call(TServerMethods1Client &)` runs on a pool thread; `done(RemoteOutcome<R> &)` runs
    // on the context's thread once the call is over, unless the context is gone by then.
    template <typename Call, typename Done> void run(QObject *context, Call call, Done done);

    // True while a call started here has not handed over its outcome.
    bool running() const;
    // None before a sign-in and after a sign-out: a lost session is then an error like another.
    void setSessionRenewal(SessionRenewal renewal);
    // Runs on the thread of a call's context after each call the server answered (with its
    // result or its own error): whatever waits for the server may go then.
    void setAnswerListener(std::function<void()> listener) { m_answerListener = std::move(listener); }
    void waitForAll();

private:
    TServerMethods1Client &proxy();
    void track(QFuture<void> task);
    SessionRenewal sessionRenewal() const;
    // Runs the call; on a lost session, renews it and runs the call once more.
    template <typename Call> static auto callRenewing(RemoteCalls *calls, TServerMethods1Client &proxy, Call &call);

    TClientModule2 *m_module = nullptr;
    mutable std::mutex m_mutex;
    std::vector<QFuture<void>> m_tasks;
    int m_pending = 0; // calls whose outcome has not been handed over yet
    SessionRenewal m_renewal;
    std::function<void()> m_answerListener;
    friend struct PendingCall;
};

// Counts a call from its start to the hand-over of its outcome.
struct PendingCall {
    explicit PendingCall(RemoteCalls &calls);
    ~PendingCall();
    PendingCall(const PendingCall &) = delete;
    PendingCall &operator=(const PendingCall &) = delete;
    RemoteCalls &calls;
};

template <typename Call> auto RemoteCalls::callRenewing(RemoteCalls *calls, TServerMethods1Client &proxy, Call &call)
{
    try {
        return call(proxy);
    } catch (const TDSRestProtocolException &error) {
        const SessionRenewal renew = calls->sessionRenewal();
        if (!renew || !isSessionLost(error))
            throw;
        renew(proxy);
        return call(proxy);
    }
}

template <typename Call, typename Done> void RemoteCalls::run(QObject *context, Call call, Done done)
{
    TServerMethods1Client *proxy = m_module ? &this->proxy() : nullptr;
    auto pending = std::make_shared<PendingCall>(*this);
    track(QtConcurrent::run([this, proxy, call = std::move(call), done = std::move(done), pending,
                             context = QPointer<QObject>(context)]() mutable {
        auto outcome = captureOutcome([&] {
            if (!proxy)
                throw std::logic_error("the window has no connection to the server yet");
            return callRenewing(this, *proxy, call);
        });
        // The queued call is dropped by Qt when the context goes before it runs; the owner
        // waits for this task before it lets the context go.
        if (!context)
            return;
        QMetaObject::invokeMethod(
            context.data(),
            [this, done = std::move(done), outcome = std::move(outcome), pending]() mutable {
                const bool answered = !outcome.failure;
                done(outcome);
                if (answered && m_answerListener)
                    m_answerListener();
            },
            Qt::QueuedConnection);
    }));
}

} // namespace solbargo
