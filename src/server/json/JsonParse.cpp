#include "JsonValue.h"

#include <simdjson.h>

namespace solbargo::json {
namespace {

namespace od = simdjson::ondemand;

class Builder {
public:
    Builder(const char *start, std::size_t maxDepth) : m_start(start), m_maxDepth(maxDepth) {}

    Value build(od::value v, std::size_t depth)
    {
        if (depth > m_maxDepth)
            throw JsonError("JSON nested deeper than " + std::to_string(m_maxDepth) + " levels");
        switch (check(v.type(), v)) {
        case od::json_type::array: {
            Array array;
            for (auto element : check(v.get_array(), v))
                array.push_back(build(check(std::move(element), v), depth + 1));
            return Value(std::move(array));
        }
        case od::json_type::object: {
            Object object;
            for (auto field : check(v.get_object(), v)) {
                std::string key(check(field.unescaped_key(), v));
                object.emplace_back(std::move(key), build(check(field.value(), v), depth + 1));
            }
            return Value(std::move(object));
        }
        case od::json_type::number: return Value(number(v));
        case od::json_type::string: return Value(std::string(check(v.get_string(), v)));
        case od::json_type::boolean: return Value(check(v.get_bool(), v));
        case od::json_type::null:
            // is_null() reports a malformed literal ("nu{l") as an error, not as false.
            if (!check(v.is_null(), v))
                fail(simdjson::INCORRECT_TYPE, v);
            return Value();
        }
        fail(simdjson::TAPE_ERROR, v);
    }

    template <typename T>
    Number number(T &v)
    {
        switch (check(v.get_number_type(), v)) {
        case od::number_type::signed_integer: return Number::fromInt(check(v.get_int64(), v));
        case od::number_type::unsigned_integer: return Number::fromUInt(check(v.get_uint64(), v));
        case od::number_type::floating_point_number: return Number::fromDouble(check(v.get_double(), v));
        }
        fail(simdjson::NUMBER_ERROR, v);
    }

    template <typename R, typename Where>
    R check(simdjson::simdjson_result<R> &&result, Where &where)
    {
        if (result.error())
            fail(result.error(), where);
        return std::move(result).value_unsafe();
    }

    template <typename Where>
    [[noreturn]] void fail(simdjson::error_code code, Where &where)
    {
        std::string message = std::string("malformed JSON: ") + simdjson::error_message(code);
        if constexpr (requires { where.current_location(); }) {
            auto location = where.current_location();
            if (!location.error())
                message += " at byte " + std::to_string(location.value_unsafe() - m_start);
        }
        throw JsonError(message);
    }

private:
    const char *m_start;
    std::size_t m_maxDepth;
};

} // namespace

Value parse(std::string_view text, std::size_t maxDepth)
{
    thread_local od::parser parser;
    simdjson::padded_string padded(text);
    od::document doc;
    if (auto error = parser.iterate(padded).get(doc))
        throw JsonError(std::string("malformed JSON: ") + simdjson::error_message(error));
    Builder builder(padded.data(), maxDepth);
    Value result;
    od::json_type type = builder.check(doc.type(), doc);
    switch (type) {
    case od::json_type::array:
    case od::json_type::object: result = builder.build(builder.check(doc.get_value(), doc), 1); break;
    case od::json_type::number: result = Value(builder.number(doc)); break;
    case od::json_type::string: result = Value(std::string(builder.check(doc.get_string(), doc))); break;
    case od::json_type::boolean: result = Value(builder.check(doc.get_bool(), doc)); break;
    case od::json_type::null:
        if (!builder.check(doc.is_null(), doc))
            builder.fail(simdjson::INCORRECT_TYPE, doc);
        break;
    }
    // Anything left after the value (simdjson 3.0 has no at_end()).
    if (!doc.current_location().error())
        builder.fail(simdjson::TRAILING_CONTENT, doc);
    return result;
}

} // namespace solbargo::json
