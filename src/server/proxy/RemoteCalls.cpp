/*
 * Keeps the count of pending calls, the running tasks and the session renewal behind one mutex,
 * since the threads that start calls and the pool threads both use them.
 */
#include "server/proxy/RemoteCalls.h"

#include "server/proxy/TClientModule2.h"

#include <algorithm>

namespace solbargo {

PendingCall::PendingCall(RemoteCalls &calls) : calls(calls)
{
    std::lock_guard lock(calls.m_mutex);
    ++calls.m_pending;
}

PendingCall::~PendingCall()
{
    std::lock_guard lock(calls.m_mutex);
    --calls.m_pending;
}

TServerMethods1Client &RemoteCalls::proxy()
{
    return *m_module->ServerMethods1Client();
}

void RemoteCalls::track(QFuture<void> task)
{
    std::lock_guard lock(m_mutex);
    // Finished tasks are dropped at each new call, which keeps the list from growing without end.
    std::erase_if(m_tasks, [](const QFuture<void> &t) { return t.isFinished(); });
    m_tasks.push_back(std::move(task));
}

void RemoteCalls::setSessionRenewal(SessionRenewal renewal)
{
    std::lock_guard lock(m_mutex);
    m_renewal = std::move(renewal);
}

RemoteCalls::SessionRenewal RemoteCalls::sessionRenewal() const
{
    std::lock_guard lock(m_mutex);
    return m_renewal;
}

bool RemoteCalls::running() const
{
    std::lock_guard lock(m_mutex);
    return m_pending > 0;
}

void RemoteCalls::waitForAll()
{
    std::vector<QFuture<void>> tasks;
    {
        // The tasks are copied so that the wait happens unlocked: a running task may need this
        // mutex in sessionRenewal() and would otherwise never finish.
        std::lock_guard lock(m_mutex);
        tasks = m_tasks;
    }
    for (QFuture<void> &task : tasks)
        task.waitForFinished();
}

} // namespace solbargo
