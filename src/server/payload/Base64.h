#pragma once

#include <string>
#include <string_view>

namespace solbargo::payload {

// Standard alphabet with '=' padding. White space (the CR LF line breaks) is skipped;
// any other character outside the alphabet, or bad padding, throws PayloadError with
// its offset in the text.
std::string base64Decode(std::string_view text);

// With `lineBreaks`, a CR LF follows every 76 characters (none after the last line).
std::string base64Encode(std::string_view bytes, bool lineBreaks = true);

} // namespace solbargo::payload
