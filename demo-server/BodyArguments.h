#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace solbargo::demo {

// Input values carried in a POST or PUT body: {"_parameters": [...]}, or one JSON value.
// A string gives its text, null nothing, any other value its JSON text. Read without a
// tree of values, so that a body costs little more than its own size. Throws MethodError
// for a body that is not JSON or holds more than `maxValues` values.
std::vector<std::optional<std::string>> bodyArguments(std::string_view body, std::size_t maxValues);

} // namespace solbargo::demo
