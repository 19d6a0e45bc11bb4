#pragma once

#include "server/payload/RawBuffer.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace solbargo::payload {

// Inflated bytes, kept in the buffer they were inflated into (no copy).
class InflatedBytes {
public:
    explicit InflatedBytes(RawBuffer buffer) : m_buffer(std::move(buffer)) { }
    std::string_view view() const { return {m_buffer.data(), m_buffer.size()}; }
    operator std::string_view() const { return view(); }
    RawBuffer takeBuffer() { return std::move(m_buffer); }

private:
    RawBuffer m_buffer;
};

class MemoryBudget;

// Inflates one zlib stream, into a buffer of `pool` when one is given. Past `cap` bytes it
// stops with a PayloadError, as it does for a truncated or corrupt stream or for bytes after
// the stream's end. With a budget, the inflated bytes are counted in it, and a stream that
// would inflate past what is left of it stops with BudgetExceeded.
InflatedBytes inflateCapped(std::string_view zlibStream, std::size_t cap, const std::shared_ptr<BufferPool> &pool = {},
                            MemoryBudget *budget = nullptr);

// zlib stream at the default level (starts 78 9C).
std::string deflateDefault(std::string_view bytes);
// zlib stream at the fastest level (starts 78 01): about a third of the time, a sixth
// more bytes, for a server that compresses large lists as they are asked for.
std::string deflateFast(std::string_view bytes);

} // namespace solbargo::payload
