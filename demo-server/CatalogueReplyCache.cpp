/*
 * Holds encoded texts in a list ordered by use, with a map from each key to its place in the list.
 * One mutex guards both, along with the byte count and the version they belong to.
 */
#include "CatalogueReplyCache.h"

namespace solbargo::demo {

CatalogueReplyCache::Text CatalogueReplyCache::find(const std::string &key, std::int64_t version)
{
    std::lock_guard lock(m_mutex);
    if (version != m_version)
        return nullptr;
    const auto it = m_entries.find(key);
    if (it == m_entries.end())
        return nullptr;
    // Moving the node within the list leaves its iterator valid, so the map needs no update.
    m_order.splice(m_order.end(), m_order, it->second);
    return it->second->text;
}

void CatalogueReplyCache::keep(const std::string &key, std::int64_t version, Text text)
{
    std::lock_guard lock(m_mutex);
    // A list made before the last change is stale already; one made after it makes the
    // kept ones stale.
    if (version < m_version || text->size() > m_maxBytes)
        return;
    if (version > m_version) {
        m_order.clear();
        m_entries.clear();
        m_bytes = 0;
        m_version = version;
    }
    if (const auto it = m_entries.find(key); it != m_entries.end()) {
        m_bytes -= it->second->text->size();
        m_order.erase(it->second);
        m_entries.erase(it);
    }
    m_bytes += text->size();
    m_entries.emplace(key, m_order.insert(m_order.end(), Entry{key, std::move(text)}));
    while (m_bytes > m_maxBytes) {
        m_bytes -= m_order.front().text->size();
        // The map entry goes first, because its key is read from the node that pop_front destroys.
        m_entries.erase(m_order.front().key);
        m_order.pop_front();
    }
}

} // namespace solbargo::demo
