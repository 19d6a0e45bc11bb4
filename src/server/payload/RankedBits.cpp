#include "server/payload/RankedBits.h"

#include <bit>

namespace solbargo::payload {

// Compiled for the population count instruction (see CMakeLists.txt): reading a column that
// mixes nulls and values calls this once a cell.
std::size_t RankedBits::partialRank(std::size_t i) const
{
    std::uint32_t before;
    std::memcpy(&before, m_blocks.data() + i / kBlockBits * 4, 4);
    std::size_t r = before;
    for (std::size_t w = i / kBlockBits * kBlockWords; w < i / 64; ++w)
        r += std::size_t(std::popcount(word(w)));
    return r + std::size_t(std::popcount(word(i / 64) & ((std::uint64_t(1) << (i % 64)) - 1)));
}

} // namespace solbargo::payload
