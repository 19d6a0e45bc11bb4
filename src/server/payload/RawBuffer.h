/*
 * Keeps appended bytes in one block that comes from the pool when it is large enough and from
 * new[] otherwise. Appending goes through extend, which calls grow when room runs out; grow takes
 * the new block, copies the used bytes and releases the old one. Whether a block goes back to the
 * pool is worked out again from its capacity, so pool and capacity must not change while a block
 * is held.
 */
#pragma once

#include "server/payload/BufferPool.h"

#include <cstring>
#include <memory>
#include <string_view>
#include <utility>

namespace solbargo::payload {

// A growable byte buffer whose growth leaves the new bytes unwritten: the decoder appends
// millions of small values, and std::string's append and zero-fill cost more than the copy.
// Given a pool, its large blocks come from there and go back there.
class RawBuffer {
public:
    RawBuffer() = default;
    explicit RawBuffer(std::shared_ptr<BufferPool> pool) : m_pool(std::move(pool)) { }
    RawBuffer(const RawBuffer &other) : m_pool(other.m_pool) { append(other.data(), other.size()); }
    RawBuffer &operator=(const RawBuffer &other)
    {
        if (this != &other) {
            // Emptied first, so that growing has no old bytes to copy. The buffer keeps its own
            // pool.
            m_size = 0;
            append(other.data(), other.size());
        }
        return *this;
    }
    RawBuffer(RawBuffer &&other) noexcept
        : m_data(std::exchange(other.m_data, nullptr)),
          m_size(std::exchange(other.m_size, 0)),
          m_capacity(std::exchange(other.m_capacity, 0)),
          m_pool(std::move(other.m_pool))
    {
    }
    RawBuffer &operator=(RawBuffer &&other) noexcept
    {
        if (this != &other) {
            // Must come before the pool is replaced, since the old block belongs to the old pool.
            release();
            m_data = std::exchange(other.m_data, nullptr);
            m_size = std::exchange(other.m_size, 0);
            m_capacity = std::exchange(other.m_capacity, 0);
            m_pool = std::move(other.m_pool);
        }
        return *this;
    }
    ~RawBuffer() { release(); }

    const char *data() const { return m_data; }
    char *data() { return m_data; }
    std::size_t size() const { return m_size; }
    std::size_t capacity() const { return m_capacity; }

    // Room for `count` more bytes at the end; the caller writes them.
    char *extend(std::size_t count)
    {
        // The size never passes the capacity, so the subtraction cannot wrap. Growing makes
        // earlier pointers into the buffer invalid.
        if (count > m_capacity - m_size)
            grow(m_size + count);
        char *p = m_data + m_size;
        m_size += count;
        return p;
    }
    // The source must not lie in this buffer, because growing frees the old block before the copy.
    void append(const char *bytes, std::size_t count)
    {
        if (count != 0)
            std::memcpy(extend(count), bytes, count);
    }
    // A larger size is ignored, and the capacity stays for reuse.
    void shrink(std::size_t size) { m_size = size < m_size ? size : m_size; }
    void reserve(std::size_t capacity)
    {
        if (capacity > m_capacity)
            grow(capacity, capacity);
    }

    bool operator==(const RawBuffer &other) const
    {
        return std::string_view(data(), size()) == std::string_view(other.data(), other.size());
    }

private:
    bool pooled(std::size_t capacity) const { return m_pool && capacity >= BufferPool::kSmallest; }

    void grow(std::size_t needed, std::size_t wanted = 0)
    {
        // At capacity 64 and size 60, adding 10 bytes gives 128, while adding 200 gives the needed
        // 260.
        if (wanted == 0)
            wanted = m_capacity < 64 ? 64 : m_capacity * 2;
        const std::size_t capacity = wanted < needed ? needed : wanted;
        // Taken before the old block is released, so a failed allocation leaves the contents
        // intact.
        BufferPool::Block block =
            pooled(capacity) ? m_pool->take(capacity) : BufferPool::Block{new char[capacity], capacity};
        if (m_size != 0)
            std::memcpy(block.data, m_data, m_size);
        release();
        m_data = block.data;
        m_capacity = block.capacity;
    }

    void release()
    {
        if (m_data == nullptr)
            return;
        if (pooled(m_capacity))
            m_pool->give({m_data, m_capacity});
        else
            delete[] m_data;
        // The size is left alone, because grow still needs it after this call.
        m_data = nullptr;
        m_capacity = 0;
    }

    char *m_data = nullptr;
    std::size_t m_size = 0;
    std::size_t m_capacity = 0;
    std::shared_ptr<BufferPool> m_pool;
};

} // namespace solbargo::payload
