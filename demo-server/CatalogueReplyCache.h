#pragma once

#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

namespace solbargo::demo {

// Article lists already encoded, by account and criteria, kept until the data version
// changes and within a byte budget (the least recently asked for go first).
class CatalogueReplyCache {
public:
    using Text = std::shared_ptr<const std::string>;

    explicit CatalogueReplyCache(std::size_t maxBytes) : m_maxBytes(maxBytes) { }

    // The list kept for this key at this data version, or null.
    Text find(const std::string &key, std::int64_t version);
    // Keeps the list made at `version`; lists of another version go. One larger than the
    // whole budget is not kept.
    void keep(const std::string &key, std::int64_t version, Text text);

private:
    struct Entry {
        std::string key;
        Text text;
    };

    const std::size_t m_maxBytes;
    std::mutex m_mutex;
    std::int64_t m_version = -1;
    std::list<Entry> m_order; // least recently used first
    std::unordered_map<std::string, std::list<Entry>::iterator> m_entries;
    std::size_t m_bytes = 0;
};

} // namespace solbargo::demo
