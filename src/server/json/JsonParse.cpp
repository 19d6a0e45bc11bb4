#include "server/json/ReplyResult.h"

#include <simdjson.h>

namespace solbargo::json {
namespace {

namespace od = simdjson::ondemand;

class Builder {
public:
    Builder(const char *start, std::size_t maxDepth) : m_start(start), m_maxDepth(maxDepth) { }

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

    template <typename T> Number number(T &v)
    {
        switch (check(v.get_number_type(), v)) {
        case od::number_type::signed_integer: return Number::fromInt(check(v.get_int64(), v));
        case od::number_type::unsigned_integer: return Number::fromUInt(check(v.get_uint64(), v));
        case od::number_type::floating_point_number: return Number::fromDouble(check(v.get_double(), v));
        }
        fail(simdjson::NUMBER_ERROR, v);
    }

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

private:
    const char *m_start;
    std::size_t m_maxDepth;
};

// The parser of this thread. It keeps its buffers, which are sized to the largest text it
// read: after a large one they are given back, so that one large reply does not keep
// hundreds of megabytes for the rest of the thread's life.
class ThreadParser {
public:
    ThreadParser(std::size_t textSize) : m_textSize(textSize) { }
    ~ThreadParser()
    {
        if (m_textSize > kKeptCapacity)
            parser() = od::parser();
    }
    static od::parser &parser()
    {
        thread_local od::parser p;
        return p;
    }

private:
    static constexpr std::size_t kKeptCapacity = std::size_t(16) << 20;
    std::size_t m_textSize;
};

// The text as the parser reads it: in place when there is room for the padding, else copied.
class PaddedText {
public:
    PaddedText(std::string_view text, std::size_t capacity)
    {
        if (capacity >= text.size() + simdjson::SIMDJSON_PADDING) {
            m_view = simdjson::padded_string_view(text.data(), text.size(), capacity);
        } else {
            m_copy = simdjson::padded_string(text);
            m_view = m_copy;
        }
    }
    simdjson::padded_string_view view() const { return m_view; }

private:
    simdjson::padded_string m_copy;
    simdjson::padded_string_view m_view;
};

od::document startDocument(const PaddedText &padded)
{
    od::document doc;
    if (auto error = ThreadParser::parser().iterate(padded.view()).get(doc))
        throw JsonError(std::string("malformed JSON: ") + simdjson::error_message(error));
    return doc;
}

// Anything left after the document's value (simdjson 3.0 has no at_end()).
void requireEnd(Builder &builder, od::document &doc)
{
    if (!doc.current_location().error())
        builder.fail(simdjson::TRAILING_CONTENT, doc);
}

// The bytes of an array of numbers 0 to 255.
QByteArray readBytes(Builder &builder, od::value &array)
{
    od::array elements = builder.check(array.get_array(), array);
    QByteArray bytes;
    bytes.reserve(qsizetype(builder.check(elements.count_elements(), array)));
    for (auto element : elements) {
        od::value b = builder.check(std::move(element), array);
        std::int64_t value = -1;
        if (builder.check(b.type(), b) == od::json_type::number
            && builder.check(b.get_number_type(), b) == od::number_type::signed_integer)
            value = builder.check(b.get_int64(), b);
        if (value < 0 || value > 255)
            throw ByteArrayError("a byte of a stream is not a number from 0 to 255");
        bytes.append(char(value));
    }
    return bytes;
}

} // namespace

Value parse(std::string_view text, std::size_t maxDepth)
{
    ThreadParser thread(text.size());
    const PaddedText padded(text, 0);
    od::document doc = startDocument(padded);
    Builder builder(padded.view().data(), maxDepth);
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
    requireEnd(builder, doc);
    return result;
}

ReplyResult readReplyResult(std::string_view text, std::size_t capacity,
                            const std::function<bool(std::size_t)> &wantsBytes, std::size_t maxDepth)
{
    const std::size_t start = text.find_first_not_of(" \t\r\n");
    if (start == std::string_view::npos || text[start] != '{') {
        parse(text, maxDepth); // not an object: only whether it is JSON matters
        return {};
    }
    ThreadParser thread(text.size());
    const PaddedText padded(text, capacity);
    od::document doc = startDocument(padded);
    Builder builder(padded.view().data(), maxDepth);
    ReplyResult reply;
    od::object object = builder.check(doc.get_object(), doc);
    for (auto field : object) {
        od::field member = builder.check(std::move(field), doc);
        const bool isResult = builder.check(member.unescaped_key(), doc) == "result" && !reply.resultKind;
        od::value value = member.value();
        if (!isResult || builder.check(value.type(), value) != od::json_type::array) {
            const Value read = builder.build(value, 2);
            if (isResult)
                reply.resultKind = read.kind();
            continue;
        }
        reply.resultKind = Value::Kind::Array;
        std::size_t index = 0;
        for (auto item : builder.check(value.get_array(), value)) {
            od::value element = builder.check(std::move(item), value);
            ResultElement out;
            if (wantsBytes(index) && builder.check(element.type(), element) == od::json_type::array) {
                out.bytes = readBytes(builder, element);
                out.isBytes = true;
            } else {
                out.value = builder.build(element, 3);
            }
            reply.elements.push_back(std::move(out));
            ++index;
        }
    }
    requireEnd(builder, doc);
    return reply;
}

} // namespace solbargo::json
