#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace solbargo::payload {

// Inflated bytes, kept in the buffer they were inflated into (no copy).
class InflatedBytes {
public:
    InflatedBytes(std::unique_ptr<char[]> data, std::size_t size) : m_data(std::move(data)), m_size(size) {}
    std::string_view view() const { return {m_data.get(), m_size}; }
    operator std::string_view() const { return view(); }

private:
    std::unique_ptr<char[]> m_data;
    std::size_t m_size;
};

// Inflates one zlib stream. Past `cap` bytes it stops with a PayloadError, as it does for a
// truncated or corrupt stream or for bytes after the stream's end.
InflatedBytes inflateCapped(std::string_view zlibStream, std::size_t cap);

// zlib stream at the default level (starts 78 9C).
std::string deflateDefault(std::string_view bytes);
// zlib stream at the fastest level (starts 78 01): about a third of the time, a sixth
// more bytes, for a server that compresses large lists as they are asked for.
std::string deflateFast(std::string_view bytes);

} // namespace solbargo::payload
