#pragma once

// simdjson's on-demand reader as this layer's readers use it. Only files compiled for the
// instruction set simdjson is built for include this (src/server/CMakeLists.txt).

#include "server/json/JsonText.h"
#include "server/json/JsonValue.h"

#include <simdjson.h>

#include <string>

namespace solbargo::json::ondemand {

namespace od = simdjson::ondemand;

static_assert(kReadPadding >= simdjson::SIMDJSON_PADDING);

// Turns simdjson's error codes into JsonError, with the byte offset where it is known.
class Reader {
public:
    explicit Reader(const char *start) : m_start(start) { }

    template <typename R, typename Where> R check(simdjson::simdjson_result<R> &&result, Where &where)
    {
        if (result.error())
            fail(result.error(), where);
        return std::move(result).value_unsafe();
    }

    template <typename Where> [[noreturn]] void fail(simdjson::error_code code, Where &where)
    {
        std::string message = std::string("malformed JSON: ") + simdjson::error_message(code);
        if constexpr (requires { where.current_location(); }) {
            auto location = where.current_location();
            if (!location.error())
                message += " at byte " + std::to_string(location.value_unsafe() - m_start);
        }
        throw JsonError(message);
    }

    template <typename T> Number number(T &v)
    {
        switch (check(v.get_number_type(), v)) {
        case od::number_type::signed_integer: return Number::fromInt(check(v.get_int64(), v));
        case od::number_type::unsigned_integer: return Number::fromUInt(check(v.get_uint64(), v));
        case od::number_type::floating_point_number: return Number::fromDouble(check(v.get_double(), v));
        }
        fail(simdjson::NUMBER_ERROR, v);
    }

    // null, read strictly: is_null() reports a malformed literal ("nu{l") as an error.
    template <typename T> void null(T &v)
    {
        if (!check(v.is_null(), v))
            fail(simdjson::INCORRECT_TYPE, v);
    }

    // The kind of the next value, as this layer names kinds.
    template <typename T> Value::Kind kind(T &v)
    {
        switch (check(v.type(), v)) {
        case od::json_type::array: return Value::Kind::Array;
        case od::json_type::object: return Value::Kind::Object;
        case od::json_type::number: return Value::Kind::Number;
        case od::json_type::string: return Value::Kind::String;
        case od::json_type::boolean: return Value::Kind::Bool;
        case od::json_type::null: return Value::Kind::Null;
        }
        fail(simdjson::TAPE_ERROR, v);
    }

    // The scalar that comes next (not an array or an object).
    template <typename T> Value scalar(T &v)
    {
        switch (kind(v)) {
        case Value::Kind::Number: return number(v);
        case Value::Kind::String: return std::string(check(v.get_string(), v));
        case Value::Kind::Bool: return check(v.get_bool(), v);
        case Value::Kind::Null: null(v); return {};
        default: fail(simdjson::INCORRECT_TYPE, v);
        }
    }

    const char *start() const { return m_start; }

private:
    const char *m_start;
};

// One text being read by this thread's parser. The parser keeps its buffers, which are sized
// to the largest text it read: after a large one they are given back, so that one large reply
// does not keep hundreds of megabytes for the rest of the thread's life. One text at a time
// per thread: a second one while the first is read is a fault of the caller.
class Document {
public:
    explicit Document(const JsonText &text);
    ~Document();
    Document(const Document &) = delete;
    Document &operator=(const Document &) = delete;

    od::document &doc() { return m_doc; }
    Reader &reader() { return m_reader; }
    // The offset of a view into the text, from its start.
    std::size_t offsetOf(std::string_view inside) const { return std::size_t(inside.data() - m_text.view().data()); }
    const JsonText &text() const { return m_text; }
    // Fails when anything follows the document's value (simdjson 3.0 has no at_end()).
    void requireEnd();

private:
    JsonText m_text;
    od::document m_doc;
    Reader m_reader;
};

// The bytes of an array of numbers 0 to 255.
QByteArray readBytes(Reader &reader, od::value &array);

// Where a value lies in the text (an array or object whole, a scalar without the spaces
// after it); the value is read past.
std::string_view spanOf(Reader &reader, od::value &value);

// A value as text: a string's content, any other value's JSON text without spaces.
std::string plainText(Reader &reader, od::value &value);

// Reads a value to its end without keeping anything, so that a malformed one is found. The
// escapes in its strings are checked too unless `escapes` is false (a reader that unescapes
// the strings it wants afterwards needs only the structure checked).
void validate(Reader &reader, od::value value, std::size_t depth, std::size_t maxDepth, bool escapes = true);

} // namespace solbargo::json::ondemand
