#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace solbargo::payload {

// The value of an enum property: the identifier as stored ("dtWideString", "rsUnchanged").
struct EnumValue {
    std::string name;
    bool operator==(const EnumValue &) const = default;
};

// Boolean, Integer, LongWord, String (UTF-16 as stored) or enum.
using PropertyValue = std::variant<bool, std::int32_t, std::uint32_t, std::u16string, EnumValue>;

struct Property {
    std::string name;
    PropertyValue value;
    bool operator==(const Property &) const = default;
};

// The properties of one stored object in stored order; a property left at its default
// is absent, as in the stream.
using PropertyList = std::vector<Property>;

const PropertyValue *findProperty(const PropertyList &list, std::string_view name);
bool boolProperty(const PropertyList &list, std::string_view name, bool fallback);
std::int32_t intProperty(const PropertyList &list, std::string_view name, std::int32_t fallback);
std::u16string stringProperty(const PropertyList &list, std::string_view name);
std::string enumProperty(const PropertyList &list, std::string_view name, std::string_view fallback);

} // namespace solbargo::payload
