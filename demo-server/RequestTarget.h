#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace solbargo::demo {

// The request target as the client wrote it. The path is split on "/" before any decoding,
// so that "%2F" stays inside its segment, as real servers do.
struct RequestTarget {
    // Raw segments without the leading "/" and without the one empty segment that a
    // trailing "/" leaves: ".../EchoString/a/" gives {..., "EchoString", "a"}, and
    // ".../EchoString//" gives {..., "EchoString", ""}.
    std::vector<std::string> segments;
    std::vector<std::pair<std::string, std::string>> query; // decoded names and values

    static RequestTarget parse(std::string_view target);
    std::optional<std::string> queryValue(std::string_view name) const;
};

// "%XX" becomes its byte; "+" and a "%" without two hex digits stay as they are.
std::string percentDecode(std::string_view text);

} // namespace solbargo::demo
