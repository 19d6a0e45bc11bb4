#pragma once

#include "server/wire/TDSRestParameter.h"

#include <string>
#include <string_view>
#include <vector>

namespace solbargo::demo {

// A method of the server class, as the client's method table declares it.
struct ServerMethod {
    std::string name; // "GetPhoto"
    std::vector<TDSRestParameterMetaData> inputs; // in and in-out parameters, in order
    std::vector<TDSRestParameterMetaData> outputs; // out and in-out parameters, then the return value
};

inline constexpr const char *kServerClass = "TServerMethods1";

// The method of that name (exact letter case), or nullptr. The table is the client's own
// (the proxy's functions without their "_Cache" twins), so both sides know the same methods.
const ServerMethod *findServerMethod(std::string_view name);

} // namespace solbargo::demo
