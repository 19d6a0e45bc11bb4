#pragma once

#include "json/JsonValue.h"

#include <chrono>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace solbargo::demo {

// A result kept in a session's cache for a later GET of its item path.
struct CachedValue {
    json::Value value;
    bool isStream = false; // the value is an array of byte numbers
};

// One client session: its id ("a.b.c", each 0-999999) and the results it has cached.
class Session {
public:
    explicit Session(std::string id) : m_id(std::move(id)) {}
    const std::string &id() const { return m_id; }

    // Keeps the values of one command; returns its cache id. Values are found again by
    // cache id and their position among them.
    int cache(std::vector<CachedValue> values);
    std::optional<CachedValue> cached(int cacheId, int command, int parameter) const;
    bool dropCache(int cacheId);
    void dropAllCaches();

private:
    friend class SessionStore;
    const std::string m_id;
    std::chrono::steady_clock::time_point m_lastUse; // guarded by the store's mutex

    struct Entry {
        int cacheId;
        std::vector<CachedValue> values;
    };
    mutable std::mutex m_cacheMutex;
    std::deque<Entry> m_entries;
    int m_nextCacheId = 0;
};

// The sessions of the server, ended after an idle time.
class SessionStore {
public:
    explicit SessionStore(std::chrono::milliseconds idleTimeout);

    std::shared_ptr<Session> create();
    // The live session with this id, its idle time restarted; nullptr when the id is
    // unknown or the session has expired.
    std::shared_ptr<Session> resume(const std::string &id);
    std::chrono::milliseconds idleTimeout() const { return m_idleTimeout; }

private:
    void dropExpired(std::chrono::steady_clock::time_point now);

    const std::chrono::milliseconds m_idleTimeout;
    mutable std::mutex m_mutex;
    std::unordered_map<std::string, std::shared_ptr<Session>> m_sessions;
    std::chrono::steady_clock::time_point m_lastSweep;
};

} // namespace solbargo::demo
