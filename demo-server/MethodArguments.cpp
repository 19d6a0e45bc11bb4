#include "MethodArguments.h"

#include "server/wire/DBXType.h"

#include <charconv>
#include <strings.h>

namespace solbargo::demo {

MethodArguments::MethodArguments(const ServerMethod &method, std::vector<std::optional<std::string>> values)
    : m_method(method), m_values(std::move(values))
{
}

const std::string &MethodArguments::text(std::size_t index) const
{
    static const std::string empty;
    const auto &v = m_values.at(index);
    return v ? *v : empty;
}

std::int64_t MethodArguments::integer(std::size_t index) const
{
    const auto &v = m_values.at(index);
    if (!v)
        return 0;
    std::int64_t n = 0;
    const auto [end, ec] = std::from_chars(v->data(), v->data() + v->size(), n);
    const bool int32 = m_method.inputs.at(index).DBXType == DBXType::Int32;
    if (ec != std::errc() || end != v->data() + v->size() || v->empty() || (int32 && (n < INT32_MIN || n > INT32_MAX)))
        throw MethodError("Parameter " + std::string(m_method.inputs.at(index).Name) + " of " + m_method.name + ": \""
                          + *v + "\" is not a valid integer value");
    return n;
}

bool MethodArguments::boolean(std::size_t index) const
{
    const auto &v = m_values.at(index);
    if (!v)
        return false;
    if (strcasecmp(v->c_str(), "true") == 0)
        return true;
    if (strcasecmp(v->c_str(), "false") == 0)
        return false;
    throw MethodError("Parameter " + std::string(m_method.inputs.at(index).Name) + " of " + m_method.name + ": \"" + *v
                      + "\" is not a valid Boolean value");
}

} // namespace solbargo::demo
