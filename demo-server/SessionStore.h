#pragma once

#include <chrono>
#include <cstddef>
#include <deque>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace solbargo::demo {

// The account a session signed in with.
struct SignedAccount {
    std::string ctNum;
    bool guest = false;
};

// A result kept in a session's cache for a later GET of its item path, as bytes: the JSON
// text of the value, or the raw bytes of a stream.
struct CachedValue {
    std::shared_ptr<const std::string> text;
    bool isStream = false;
};

// One client session: its id ("a.b.c", each 0-999999), which a sign-in renews. Everything
// else about it is kept by the store, under the store's lock.
class Session {
public:
    explicit Session(std::string id) : m_id(std::move(id)) { }
    std::string id() const
    {
        std::lock_guard lock(m_idMutex);
        return m_id;
    }

private:
    friend class SessionStore;
    struct Entry {
        int cacheId;
        std::vector<CachedValue> values;
        std::size_t bytes;
    };

    mutable std::mutex m_idMutex; // the id is read by the requests of the session as it is renewed
    std::string m_id;
    bool m_live = true;
    std::optional<SignedAccount> m_account;
    std::chrono::steady_clock::time_point m_lastUse;
    std::list<Session *>::iterator m_place; // in the store's use order
    std::deque<Entry> m_entries;
    std::size_t m_cacheBytes = 0;
    int m_nextCacheId = 0;
};

// The sessions of the server: ended after an idle time, at most `maxSessions` of them, of
// which at most `maxGuestSessions` signed in as the guest, and their cached results within a
// byte budget per session and for all of them.
class SessionStore {
public:
    struct Limits {
        std::chrono::milliseconds idleTimeout{20 * 60 * 1000};
        std::size_t maxSessions = 10'000;
        std::size_t maxGuestSessions = 2'000;
        std::size_t cacheBytesPerSession = 32u << 20;
        std::size_t cacheBytesTotal = 256u << 20;
        // What idle times are measured with; a test sets one that it moves on.
        std::function<std::chrono::steady_clock::time_point()> clock = std::chrono::steady_clock::now;
    };
    explicit SessionStore(Limits limits);
    ~SessionStore();

    // A new session. At the limit the least recently used session goes: one that never
    // signed in first, then a guest's, a customer's last.
    std::shared_ptr<Session> create();
    // The live session with this id, its idle time restarted; nullptr when the id is
    // unknown or the session has expired.
    std::shared_ptr<Session> resume(const std::string &id);
    std::chrono::milliseconds idleTimeout() const { return m_limits.idleTimeout; }
    // Ends the session now, as if it had expired.
    void end(Session &session);

    // Binds the session to the account and gives it a new id, which its reply carries: an id
    // known before the sign-in names nothing afterwards. A guest beyond the guests' limit
    // ends the least recently used guest session.
    void signIn(Session &session, SignedAccount account);
    std::optional<SignedAccount> account(const Session &session) const;

    // Keeps the values of one command; returns its cache id, or nothing when they alone
    // exceed a session's budget. Older entries of this session, then the caches of the
    // least recently used sessions, make room. Values are found again by cache id and
    // their position among them.
    std::optional<int> cache(Session &session, std::vector<CachedValue> values);
    std::optional<CachedValue> cached(const Session &session, int cacheId, int command, int parameter) const;
    bool dropCache(Session &session, int cacheId);
    void dropAllCaches(Session &session);

    std::size_t sessionCount() const;
    std::size_t cachedBytes() const;
    std::size_t cacheBudget() const { return m_limits.cacheBytesPerSession; }

private:
    using Order = std::list<Session *>;
    Order &orderOf(const Session &session)
    {
        return !session.m_account ? m_anonymousOrder : session.m_account->guest ? m_guestOrder : m_signedOrder;
    }
    std::string unusedId() const;
    void dropExpired(std::chrono::steady_clock::time_point now);
    void remove(Session &session);
    void dropEntry(Session &session, std::deque<Session::Entry>::iterator entry);
    void freeCacheRoom(Session &keep);

    const Limits m_limits;
    mutable std::mutex m_mutex;
    std::unordered_map<std::string, std::shared_ptr<Session>> m_sessions;
    // Least recently used first, in the order they are ended at the limit.
    Order m_anonymousOrder;
    Order m_guestOrder;
    Order m_signedOrder;
    std::size_t m_cachedBytes = 0;
    std::size_t m_evicted = 0;
    std::size_t m_evictedGuests = 0;
    std::chrono::steady_clock::time_point m_lastSweep;
};

} // namespace solbargo::demo
