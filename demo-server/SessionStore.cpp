#include "SessionStore.h"

#include <openssl/rand.h>

#include <stdexcept>

namespace solbargo::demo {
namespace {

// A session that caches without ever deleting keeps only its latest results.
constexpr std::size_t kMaxCachedCommands = 64;

std::string newSessionId()
{
    std::uint32_t r[3];
    if (RAND_bytes(reinterpret_cast<unsigned char *>(r), sizeof r) != 1)
        throw std::runtime_error("no random bytes for a session id");
    return std::to_string(r[0] % 1'000'000) + "." + std::to_string(r[1] % 1'000'000) + "." + std::to_string(r[2] % 1'000'000);
}

} // namespace

int Session::cache(std::vector<CachedValue> values)
{
    std::lock_guard lock(m_cacheMutex);
    const int id = m_nextCacheId++;
    m_entries.push_back({id, std::move(values)});
    if (m_entries.size() > kMaxCachedCommands)
        m_entries.pop_front();
    return id;
}

std::optional<CachedValue> Session::cached(int cacheId, int command, int parameter) const
{
    std::lock_guard lock(m_cacheMutex);
    // Each cache id holds the results of one command.
    if (command != 0 || parameter < 0)
        return std::nullopt;
    for (const Entry &e : m_entries)
        if (e.cacheId == cacheId)
            return std::size_t(parameter) < e.values.size() ? std::optional(e.values[std::size_t(parameter)]) : std::nullopt;
    return std::nullopt;
}

bool Session::dropCache(int cacheId)
{
    std::lock_guard lock(m_cacheMutex);
    for (auto it = m_entries.begin(); it != m_entries.end(); ++it)
        if (it->cacheId == cacheId) {
            m_entries.erase(it);
            return true;
        }
    return false;
}

void Session::dropAllCaches()
{
    std::lock_guard lock(m_cacheMutex);
    m_entries.clear();
}

SessionStore::SessionStore(std::chrono::milliseconds idleTimeout)
    : m_idleTimeout(idleTimeout), m_lastSweep(std::chrono::steady_clock::now())
{}

std::shared_ptr<Session> SessionStore::create()
{
    const auto now = std::chrono::steady_clock::now();
    std::lock_guard lock(m_mutex);
    if (now - m_lastSweep > std::chrono::seconds(1))
        dropExpired(now);
    std::string id = newSessionId();
    while (m_sessions.contains(id))
        id = newSessionId();
    auto session = std::make_shared<Session>(id);
    session->m_lastUse = now;
    m_sessions.emplace(std::move(id), session);
    return session;
}

std::shared_ptr<Session> SessionStore::resume(const std::string &id)
{
    const auto now = std::chrono::steady_clock::now();
    std::lock_guard lock(m_mutex);
    const auto it = m_sessions.find(id);
    if (it == m_sessions.end())
        return nullptr;
    if (now - it->second->m_lastUse > m_idleTimeout) {
        m_sessions.erase(it);
        return nullptr;
    }
    it->second->m_lastUse = now;
    return it->second;
}

void SessionStore::dropExpired(std::chrono::steady_clock::time_point now)
{
    std::erase_if(m_sessions, [&](const auto &entry) { return now - entry.second->m_lastUse > m_idleTimeout; });
    m_lastSweep = now;
}

} // namespace solbargo::demo
