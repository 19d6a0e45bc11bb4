#pragma once

#include "ServerMethodTable.h"

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace solbargo::demo {

// An exception raised by a server method: the client gets 500 with {"error": message}.
class MethodError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The input values of one call, decoded, read by position with the declared type.
class MethodArguments {
public:
    // nullopt stands for the "null" segment.
    MethodArguments(const ServerMethod &method, std::vector<std::optional<std::string>> values);

    // Null reads as an empty text.
    const std::string &text(std::size_t index) const;
    // Null reads as 0; anything but a decimal integer is a MethodError.
    std::int64_t integer(std::size_t index) const;
    // "true"/"false" in any letter case; null reads as false.
    bool boolean(std::size_t index) const;

private:
    const ServerMethod &m_method;
    std::vector<std::optional<std::string>> m_values;
};

} // namespace solbargo::demo
