#pragma once

#include "server/payload/RawBuffer.h"

#include <cstdint>
#include <cstring>

namespace solbargo::payload {

// A growable sequence of bits that also tells, in constant time, how many bits are set
// before a position: one bit per record plus a 32-bit count per 512 records.
class RankedBits {
public:
    RankedBits() = default;
    explicit RankedBits(const std::shared_ptr<BufferPool> &pool) : m_words(pool), m_blocks(pool) { }

    std::size_t size() const { return m_size; }
    // Bits set.
    std::size_t count() const { return m_count; }

    bool test(std::size_t i) const { return (word(i / 64) >> (i % 64)) & 1u; }

    // Bits set before position i.
    std::size_t rank(std::size_t i) const { return m_count == m_size ? i : partialRank(i); }

    void push(bool bit)
    {
        if (m_size % kBlockBits == 0) {
            const auto before = static_cast<std::uint32_t>(m_count);
            std::memcpy(m_blocks.extend(4), &before, 4);
        }
        if (m_size % 64 == 0)
            std::memset(m_words.extend(8), 0, 8);
        if (bit) {
            setWord(m_size / 64, word(m_size / 64) | (std::uint64_t(1) << (m_size % 64)));
            ++m_count;
        }
        ++m_size;
    }

    // Drops the last bit.
    void pop()
    {
        --m_size;
        if (test(m_size)) {
            setWord(m_size / 64, word(m_size / 64) & ~(std::uint64_t(1) << (m_size % 64)));
            --m_count;
        }
        if (m_size % 64 == 0)
            m_words.shrink(m_words.size() - 8);
        if (m_size % kBlockBits == 0)
            m_blocks.shrink(m_blocks.size() - 4);
    }

    void reserve(std::size_t bits)
    {
        m_words.reserve((bits + 63) / 64 * 8);
        m_blocks.reserve((bits + kBlockBits - 1) / kBlockBits * 4);
    }

    std::size_t memoryBytes() const { return m_words.capacity() + m_blocks.capacity(); }

private:
    std::size_t partialRank(std::size_t i) const;

    static constexpr std::size_t kBlockBits = 512;
    static constexpr std::size_t kBlockWords = kBlockBits / 64;

    std::uint64_t word(std::size_t w) const
    {
        std::uint64_t v;
        std::memcpy(&v, m_words.data() + w * 8, 8);
        return v;
    }
    void setWord(std::size_t w, std::uint64_t v) { std::memcpy(m_words.data() + w * 8, &v, 8); }

    RawBuffer m_words; // the bits, 64 to a word
    RawBuffer m_blocks; // bits set before each block of 512
    std::size_t m_size = 0;
    std::size_t m_count = 0;
};

} // namespace solbargo::payload
