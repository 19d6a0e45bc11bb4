#pragma once

#include <chrono>
#include <cstddef>
#include <deque>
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

// One client session: its id ("a.b.c", each 0-999999). Everything else about it is kept by
// the store, under the store's lock.
class Session {
public:
    explicit Session(std::string id) : m_id(std::move(id)) { }
    const std::string &id() const { return m_id; }

private:
    friend class SessionStore;
    struct Entry {
        int cacheId;
        std::vector<CachedValue> values;
        std::size_t bytes;
    };

    const std::string m_id;
    bool m_live = true;
    std::optional<SignedAccount> m_account;
    std::chrono::steady_clock::time_point m_lastUse;
    std::list<Session *>::iterator m_place; // in the store's use order
    std::deque<Entry> m_entries;
    std::size_t m_cacheBytes = 0;
    int m_nextCacheId = 0;
};

// The sessions of the server: ended after an idle time, at most `maxSessions` of them, and
// their cached results within a byte budget per session and for all of them.
class SessionStore {
public:
    struct Limits {
        std::chrono::milliseconds idleTimeout{20 * 60 * 1000};
        std::size_t maxSessions = 10'000;
        std::size_t cacheBytesPerSession = 32u << 20;
        std::size_t cacheBytesTotal = 256u << 20;
    };
    explicit SessionStore(Limits limits);
    ~SessionStore();

    // A new session. At the limit, the least recently used session goes first, one that
    // never signed in before one that did.
    std::shared_ptr<Session> create();
    // The live session with this id, its idle time restarted; nullptr when the id is
    // unknown or the session has expired.
    std::shared_ptr<Session> resume(const std::string &id);
    std::chrono::milliseconds idleTimeout() const { return m_limits.idleTimeout; }
    // Ends the session now, as if it had expired.
    void end(Session &session);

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
    Order &orderOf(const Session &session) { return session.m_account ? m_signedOrder : m_anonymousOrder; }
    void dropExpired(std::chrono::steady_clock::time_point now);
    void remove(Session &session);
    void dropEntry(Session &session, std::deque<Session::Entry>::iterator entry);
    void freeCacheRoom(Session &keep);

    const Limits m_limits;
    mutable std::mutex m_mutex;
    std::unordered_map<std::string, std::shared_ptr<Session>> m_sessions;
    // Least recently used first.
    Order m_anonymousOrder;
    Order m_signedOrder;
    std::size_t m_cachedBytes = 0;
    std::size_t m_evicted = 0;
    std::chrono::steady_clock::time_point m_lastSweep;
};

} // namespace solbargo::demo
