#include "server/payload/BufferPool.h"

namespace solbargo::payload {

BufferPool::BufferPool(std::size_t keptCap) : m_keptCap(keptCap)
{
}

BufferPool::~BufferPool()
{
    for (const auto &[capacity, data] : m_kept)
        delete[] data;
}

BufferPool::Block BufferPool::take(std::size_t bytes)
{
    {
        std::lock_guard lock(m_mutex);
        // The smallest kept buffer that holds `bytes`, unless it would waste more than half.
        const auto fit = m_kept.lower_bound(bytes);
        if (fit != m_kept.end() && fit->first <= bytes + bytes / 2) {
            const Block block{fit->second, fit->first};
            m_keptBytes -= fit->first;
            m_kept.erase(fit);
            return block;
        }
    }
    constexpr std::size_t kPage = 4096; // whole pages, so that equal requests find each other
    const std::size_t capacity = (bytes + kPage - 1) / kPage * kPage;
    return {new char[capacity], capacity};
}

void BufferPool::give(Block block)
{
    {
        std::lock_guard lock(m_mutex);
        if (m_keptBytes + block.capacity <= m_keptCap) {
            m_kept.emplace(block.capacity, block.data);
            m_keptBytes += block.capacity;
            return;
        }
    }
    delete[] block.data;
}

std::size_t BufferPool::keptBytes() const
{
    std::lock_guard lock(m_mutex);
    return m_keptBytes;
}

} // namespace solbargo::payload
