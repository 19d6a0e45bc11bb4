#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace solbargo::payload {

// Standard alphabet with '=' padding. White space (the CR LF line breaks) is skipped;
// any other character outside the alphabet, or bad padding, throws PayloadError with
// its offset in the text.
std::string base64Decode(std::string_view text);
// The same into `out`, which has room for base64DecodedBound(text.size()) bytes; gives the
// number of bytes written.
std::size_t base64DecodeTo(std::string_view text, char *out);
constexpr std::size_t base64DecodedBound(std::size_t textSize)
{
    return textSize / 4 * 3 + 3;
}

// With `lineBreaks`, a CR LF follows every 76 characters (none after the last line).
std::string base64Encode(std::string_view bytes, bool lineBreaks = true);

} // namespace solbargo::payload
