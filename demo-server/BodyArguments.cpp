/*
 * Reads argument values from a request body with simdjson's on-demand parser, going through the
 * text without building a tree. bodyArguments decides between a parameter list and a single value,
 * argument turns each value into text, and checked turns parser errors into MethodError.
 */
#include "BodyArguments.h"

#include "MethodArguments.h"

#include <simdjson.h>

namespace solbargo::demo {
namespace {

namespace od = simdjson::ondemand;

// On-demand parsing meets bad text only when it gets there, so an error can come from a late
// access as well as from the first. value_unsafe is allowed only after the test.
template <typename T> T checked(simdjson::simdjson_result<T> &&result)
{
    if (result.error())
        throw MethodError(std::string("The request body is not JSON: ") + simdjson::error_message(result.error()));
    return std::move(result).value_unsafe();
}

// A value inside the list, or the whole document when it is one value.
template <typename Value> std::optional<std::string> argument(Value &value)
{
    switch (checked(value.type())) {
    case od::json_type::string: return std::string(checked(value.get_string()));
    case od::json_type::null:
        // The type is judged by the first character, so a word like nope gets this far and has to
        // be refused here.
        if (!checked(value.is_null()))
            throw MethodError("The request body is not JSON: malformed null");
        return std::nullopt;
    case od::json_type::array: return std::string(checked(checked(value.get_array()).raw_json()));
    case od::json_type::object: return std::string(checked(checked(value.get_object()).raw_json()));
    default: {
        // The raw token of a number or a boolean can include the blanks after it: "12 ]" gives "12
        // ", trimmed to "12".
        std::string_view token = value.raw_json_token();
        while (!token.empty()
               && (token.back() == ' ' || token.back() == '\t' || token.back() == '\r' || token.back() == '\n'))
            token.remove_suffix(1);
        return std::string(token);
    }
    }
}

} // namespace

std::vector<std::optional<std::string>> bodyArguments(std::string_view body, std::size_t maxValues)
{
    std::vector<std::optional<std::string>> values;
    if (body.empty())
        return values;
    // simdjson needs spare bytes after the text, hence the copy. It must outlive the document,
    // which points into it.
    const simdjson::padded_string padded(body);
    od::parser parser;
    od::document document = checked(parser.iterate(padded));
    if (checked(document.type()) == od::json_type::object) {
        for (auto field : checked(document.get_object())) {
            if (checked(field.unescaped_key()) != "_parameters")
                continue;
            od::value list = checked(field.value());
            // So {"_parameters": 5} is taken as one value, the whole object.
            if (checked(list.type()) != od::json_type::array)
                break;
            for (auto element : checked(list.get_array())) {
                if (values.size() == maxValues)
                    throw MethodError("The request body holds more than " + std::to_string(maxValues) + " parameters");
                od::value value = checked(std::move(element));
                values.push_back(argument(value));
            }
            return values;
        }
        // Not a parameter list: the whole object is one value.
        document.rewind();
    }
    values.push_back(argument(document));
    return values;
}

} // namespace solbargo::demo
