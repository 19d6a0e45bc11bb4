/*
 * Looks up properties by name with a linear scan in which the first match wins; the typed getters
 * all go through one template that supplies the fallback.
 */
#include "server/payload/Property.h"

namespace solbargo::payload {
namespace {

// A value stored under another type counts as absent: intProperty on a LongWord gives the
// fallback, with no conversion.
template <typename T> T typed(const PropertyList &list, std::string_view name, T fallback)
{
    const PropertyValue *v = findProperty(list, name);
    if (v == nullptr)
        return fallback;
    const T *t = std::get_if<T>(v);
    return t != nullptr ? *t : fallback;
}

} // namespace

// The pointer refers into the list, so changing the list can invalidate it.
const PropertyValue *findProperty(const PropertyList &list, std::string_view name)
{
    for (const Property &p : list)
        if (p.name == name)
            return &p.value;
    return nullptr;
}

bool boolProperty(const PropertyList &list, std::string_view name, bool fallback)
{
    return typed(list, name, fallback);
}

std::int32_t intProperty(const PropertyList &list, std::string_view name, std::int32_t fallback)
{
    return typed(list, name, fallback);
}

std::u16string stringProperty(const PropertyList &list, std::string_view name)
{
    return typed(list, name, std::u16string());
}

std::string enumProperty(const PropertyList &list, std::string_view name, std::string_view fallback)
{
    return typed(list, name, EnumValue{std::string(fallback)}).name;
}

} // namespace solbargo::payload
