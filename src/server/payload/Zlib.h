#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace solbargo::payload {

// Inflates one zlib stream. The inflated size is not stored, so the output grows from a
// guess; past `cap` bytes it stops with a PayloadError, as it does for a truncated or
// corrupt stream or for bytes after the stream's end.
std::string inflateCapped(std::string_view zlibStream, std::size_t cap);

// zlib stream at the default level (starts 78 9C).
std::string deflateDefault(std::string_view bytes);

} // namespace solbargo::payload
