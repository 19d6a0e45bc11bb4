#pragma once

#include "server/payload/DataType.h"
#include "server/payload/Property.h"

#include <cstdint>
#include <string>

namespace solbargo::payload {

struct Column {
    std::string name; // UTF-8
    DataType dataType = DataType::dtUnknown;
    std::int32_t size = 0; // characters for strings
    std::int32_t precision = 0;
    std::int32_t scale = 0;
    // Every stored property in stored order, the ones above included.
    PropertyList properties;

    bool operator==(const Column &) const = default;
};

} // namespace solbargo::payload
