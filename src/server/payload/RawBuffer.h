#pragma once

#include <cstring>
#include <memory>
#include <string_view>
#include <utility>

namespace solbargo::payload {

// A growable byte buffer whose growth leaves the new bytes unwritten: the decoder appends
// millions of small values, and std::string's append and zero-fill cost more than the copy.
class RawBuffer {
public:
    RawBuffer() = default;
    RawBuffer(const RawBuffer &other) { append(other.data(), other.size()); }
    RawBuffer &operator=(const RawBuffer &other)
    {
        if (this != &other) {
            m_size = 0;
            append(other.data(), other.size());
        }
        return *this;
    }
    RawBuffer(RawBuffer &&other) noexcept
        : m_data(std::move(other.m_data)), m_size(std::exchange(other.m_size, 0)),
          m_capacity(std::exchange(other.m_capacity, 0))
    {
    }
    RawBuffer &operator=(RawBuffer &&other) noexcept
    {
        m_data = std::move(other.m_data);
        m_size = std::exchange(other.m_size, 0);
        m_capacity = std::exchange(other.m_capacity, 0);
        return *this;
    }

    const char *data() const { return m_data.get(); }
    std::size_t size() const { return m_size; }
    std::size_t capacity() const { return m_capacity; }

    // Room for `count` more bytes at the end; the caller writes them.
    char *extend(std::size_t count)
    {
        if (count > m_capacity - m_size)
            grow(m_size + count);
        char *p = m_data.get() + m_size;
        m_size += count;
        return p;
    }
    void append(const char *bytes, std::size_t count)
    {
        if (count != 0)
            std::memcpy(extend(count), bytes, count);
    }
    void shrink(std::size_t size) { m_size = size < m_size ? size : m_size; }
    void reserve(std::size_t capacity)
    {
        if (capacity > m_capacity)
            grow(capacity);
    }

    bool operator==(const RawBuffer &other) const
    {
        return std::string_view(data(), size()) == std::string_view(other.data(), other.size());
    }

private:
    void grow(std::size_t needed)
    {
        std::size_t capacity = m_capacity < 64 ? 64 : m_capacity * 2;
        if (capacity < needed)
            capacity = needed;
        auto bigger = std::make_unique_for_overwrite<char[]>(capacity);
        if (m_size != 0)
            std::memcpy(bigger.get(), m_data.get(), m_size);
        m_data = std::move(bigger);
        m_capacity = capacity;
    }

    std::unique_ptr<char[]> m_data;
    std::size_t m_size = 0;
    std::size_t m_capacity = 0;
};

} // namespace solbargo::payload
