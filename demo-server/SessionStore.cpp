/*
 * Holds the live sessions with their accounts and cached results, all guarded by one mutex. A live
 * session sits in the id map and in one of three use-order lists, for anonymous, guest and
 * signed-in sessions, with the least recently used at the front. Creating, resuming and signing in
 * put it at the back of its list; expiry, the limits and an explicit end all take it out through
 * the same removal step. The private helpers take no lock themselves and count on the caller
 * holding it. Callers may keep a shared pointer to a session that has already ended, so a live
 * flag tells the store's methods to leave it alone.
 */
#include "SessionStore.h"

#include "ServerLog.h"

#include <openssl/rand.h>

#include <stdexcept>

namespace solbargo::demo {
namespace {

// A session that caches without ever deleting keeps only its latest results.
constexpr std::size_t kMaxCachedCommands = 64;

// Draws three random 32-bit numbers and reduces each to 0-999999 without padding: 4000000007, 12
// and 1000000 give "7.12.0". Throws when the random source fails, so no guessable id is handed
// out.
std::string newSessionId()
{
    std::uint32_t r[3];
    if (RAND_bytes(reinterpret_cast<unsigned char *>(r), sizeof r) != 1)
        throw std::runtime_error("no random bytes for a session id");
    return std::to_string(r[0] % 1'000'000) + "." + std::to_string(r[1] % 1'000'000) + "."
           + std::to_string(r[2] % 1'000'000);
}

} // namespace

SessionStore::SessionStore(Limits limits) : m_limits(limits), m_lastSweep(m_limits.clock())
{
}

SessionStore::~SessionStore() = default;

std::shared_ptr<Session> SessionStore::create()
{
    const auto now = m_limits.clock();
    std::lock_guard lock(m_mutex);
    // The sweep runs at most about once a second, so a burst of new sessions doesn't repeat it
    // each time. It comes before the limit check so that expired sessions can make room before a
    // live one has to go.
    if (now - m_lastSweep > std::chrono::seconds(1))
        dropExpired(now);
    if (m_sessions.size() >= m_limits.maxSessions) {
        remove(*(!m_anonymousOrder.empty() ? m_anonymousOrder
                 : !m_guestOrder.empty()   ? m_guestOrder
                                           : m_signedOrder)
                    .front());
        // One line per thousand, so that a flood of new sessions does not flood the log.
        if (m_evicted++ % 1000 == 0)
            logLine("session limit of " + std::to_string(m_limits.maxSessions) + " reached: the least recently used "
                    + "sessions end early (" + std::to_string(m_evicted) + " so far)");
    }
    std::string id = unusedId();
    auto session = std::make_shared<Session>(id);
    session->m_lastUse = now;
    // The list iterator is kept in the session: it stays valid when the node is spliced, so moving
    // or erasing the session later needs no search.
    session->m_place = m_anonymousOrder.insert(m_anonymousOrder.end(), session.get());
    m_sessions.emplace(std::move(id), session);
    return session;
}

std::shared_ptr<Session> SessionStore::resume(const std::string &id)
{
    const auto now = m_limits.clock();
    std::lock_guard lock(m_mutex);
    const auto it = m_sessions.find(id);
    if (it == m_sessions.end())
        return nullptr;
    Session &session = *it->second;
    // Sweeps happen only in create(), so an expired session may still be in the map and is checked
    // here too. A session idle for exactly the timeout still resumes.
    if (now - session.m_lastUse > m_limits.idleTimeout) {
        remove(session);
        return nullptr;
    }
    session.m_lastUse = now;
    Order &order = orderOf(session);
    order.splice(order.end(), order, session.m_place);
    return it->second;
}

void SessionStore::end(Session &session)
{
    std::lock_guard lock(m_mutex);
    // The session may have been evicted or expired while the caller held it; its list iterator is
    // then no longer valid and must not be erased again.
    if (session.m_live)
        remove(session);
}

std::string SessionStore::unusedId() const
{
    std::string id = newSessionId();
    while (m_sessions.contains(id))
        id = newSessionId();
    return id;
}

void SessionStore::signIn(Session &session, SignedAccount account)
{
    std::lock_guard lock(m_mutex);
    if (!session.m_live)
        return;
    // orderOf() chooses the list from m_account, so the old list has to be looked up before the
    // account is assigned and the new one after it.
    Order &from = orderOf(session);
    session.m_account = std::move(account);
    Order &to = orderOf(session);
    to.splice(to.end(), from, session.m_place);
    // The session was just placed at the back, so with a limit of at least one the front is
    // another guest.
    if (session.m_account->guest && m_guestOrder.size() > m_limits.maxGuestSessions) {
        remove(*m_guestOrder.front());
        if (m_evictedGuests++ % 1000 == 0)
            logLine("guest session limit of " + std::to_string(m_limits.maxGuestSessions)
                    + " reached: the least recently used guest sessions end early (" + std::to_string(m_evictedGuests)
                    + " so far)");
    }
    // A new id: one handed out before the sign-in cannot be used to take the session over.
    auto node = m_sessions.extract(session.id());
    std::string id = unusedId();
    {
        // Session::id() takes only this mutex, not the store's, so the string must be replaced
        // under it.
        std::lock_guard idLock(session.m_idMutex);
        session.m_id = id;
    }
    // Re-keying the extracted node keeps the same Session object, so pointers held by running
    // requests stay good.
    node.key() = std::move(id);
    m_sessions.insert(std::move(node));
}

std::optional<SignedAccount> SessionStore::account(const Session &session) const
{
    std::lock_guard lock(m_mutex);
    return session.m_account;
}

std::optional<int> SessionStore::cache(Session &session, std::vector<CachedValue> values)
{
    std::size_t bytes = 0;
    for (const CachedValue &v : values)
        bytes += v.text->size();
    std::lock_guard lock(m_mutex);
    // Checked before anything is dropped, so a result too large to keep costs the session none of
    // its older entries.
    if (bytes > m_limits.cacheBytesPerSession || bytes > m_limits.cacheBytesTotal)
        return std::nullopt;
    const int id = session.m_nextCacheId++;
    // A session that has just ended keeps nothing; its item paths answer 404 like any other.
    if (!session.m_live)
        return id;
    // Oldest entries go first. With a budget of 32 MiB, 30 MiB held and 5 MiB coming, they are
    // dropped until at most 27 MiB remain.
    while (!session.m_entries.empty()
           && (session.m_entries.size() >= kMaxCachedCommands
               || session.m_cacheBytes + bytes > m_limits.cacheBytesPerSession))
        dropEntry(session, session.m_entries.begin());
    session.m_entries.push_back({id, std::move(values), bytes});
    session.m_cacheBytes += bytes;
    m_cachedBytes += bytes;
    freeCacheRoom(session);
    return id;
}

std::optional<CachedValue> SessionStore::cached(const Session &session, int cacheId, int command, int parameter) const
{
    std::lock_guard lock(m_mutex);
    // Each cache id holds the results of one command.
    if (command != 0 || parameter < 0)
        return std::nullopt;
    // The returned value shares ownership of its text, so the bytes outlive a later drop of the
    // entry.
    for (const Session::Entry &e : session.m_entries)
        if (e.cacheId == cacheId)
            return std::size_t(parameter) < e.values.size() ? std::optional(e.values[std::size_t(parameter)])
                                                            : std::nullopt;
    return std::nullopt;
}

bool SessionStore::dropCache(Session &session, int cacheId)
{
    std::lock_guard lock(m_mutex);
    for (auto it = session.m_entries.begin(); it != session.m_entries.end(); ++it)
        if (it->cacheId == cacheId) {
            dropEntry(session, it);
            return true;
        }
    return false;
}

void SessionStore::dropAllCaches(Session &session)
{
    std::lock_guard lock(m_mutex);
    while (!session.m_entries.empty())
        dropEntry(session, session.m_entries.begin());
}

std::size_t SessionStore::sessionCount() const
{
    std::lock_guard lock(m_mutex);
    return m_sessions.size();
}

std::size_t SessionStore::cachedBytes() const
{
    std::lock_guard lock(m_mutex);
    return m_cachedBytes;
}

void SessionStore::dropExpired(std::chrono::steady_clock::time_point now)
{
    // Each list is read from its front and left at the first session that has not expired.
    for (Order *order : {&m_anonymousOrder, &m_guestOrder, &m_signedOrder})
        while (!order->empty() && now - order->front()->m_lastUse > m_limits.idleTimeout)
            remove(*order->front());
    m_lastSweep = now;
}

void SessionStore::remove(Session &session)
{
    // Dropping the entries one by one also takes their bytes off the store-wide total.
    while (!session.m_entries.empty())
        dropEntry(session, session.m_entries.begin());
    orderOf(session).erase(session.m_place);
    session.m_live = false;
    const std::string id = session.id();
    m_sessions.erase(id); // may destroy the session: last
}

void SessionStore::dropEntry(Session &session, std::deque<Session::Entry>::iterator entry)
{
    // Both counters are reduced first, because the erase destroys the entry that holds the size.
    session.m_cacheBytes -= entry->bytes;
    m_cachedBytes -= entry->bytes;
    session.m_entries.erase(entry);
}

// Over the total budget, the least recently used sessions lose their caches first; `keep`
// loses its own oldest entries last.
void SessionStore::freeCacheRoom(Session &keep)
{
    for (Order *order : {&m_anonymousOrder, &m_guestOrder, &m_signedOrder})
        for (auto it = order->begin(); it != order->end() && m_cachedBytes > m_limits.cacheBytesTotal; ++it)
            if (*it != &keep)
                while (!(*it)->m_entries.empty())
                    dropEntry(**it, (*it)->m_entries.begin());
    // The newest entry is always spared. It fits by itself, since cache() refuses results larger
    // than the total budget.
    while (m_cachedBytes > m_limits.cacheBytesTotal && keep.m_entries.size() > 1)
        dropEntry(keep, keep.m_entries.begin());
}

} // namespace solbargo::demo
