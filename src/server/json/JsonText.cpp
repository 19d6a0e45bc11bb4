/*
 * Holds JSON texts in shared buffers and answers questions about them without building Values: a
 * member, an element, a count, a kind or an array of bytes. Except for kindOf, which looks at one
 * character, each such question opens a Document, which borrows the one parser of the thread until
 * it is destroyed. Two Documents therefore cannot be open on a thread at once. Answers are either
 * copies or parts that share the buffer, so they outlive the Document.
 */
#include "server/json/JsonText.h"

#include "server/json/OnDemand.h"

#include <algorithm>
#include <stdexcept>

namespace solbargo::json {

// The length is taken before the text is moved away. A 10-byte text needs a capacity of 74, and
// moving the string into the shared buffer keeps the block reserved for it.
JsonText::JsonText(std::string text) : m_offset(0), m_length(text.size())
{
    if (text.capacity() < text.size() + kReadPadding)
        text.reserve(text.size() + kReadPadding);
    m_buffer = std::make_shared<const std::string>(std::move(text));
}

JsonText::JsonText(std::shared_ptr<const std::string> buffer, std::size_t offset, std::size_t length)
    : m_buffer(std::move(buffer)), m_offset(offset), m_length(length)
{
    // The offset is tested first, so the subtraction cannot wrap. In a buffer of 10 bytes, offset
    // 8 with length 3 is refused, since only 2 bytes are left.
    if (!m_buffer || offset > m_buffer->size() || length > m_buffer->size() - offset)
        throw std::out_of_range("a JSON text outside its buffer");
}

std::string_view JsonText::view() const
{
    return m_buffer ? std::string_view(m_buffer->data() + m_offset, m_length) : std::string_view();
}

std::size_t JsonText::capacity() const
{
    return m_buffer ? m_buffer->capacity() - m_offset : 0;
}

// inside must be a view into this text's own buffer, because the offset is its distance from the
// buffer's start; a view of a copy would give a meaningless one.
JsonText JsonText::part(std::string_view inside) const
{
    return JsonText(m_buffer, std::size_t(inside.data() - m_buffer->data()), inside.size());
}

// [1,[2,3]] gives 1 + 2 brackets + 2 commas = 5, its exact count; [] gives 2, one too many.
std::size_t valueCountBound(std::string_view text)
{
    // Counted in blocks of 255 bytes into a byte: the compiler then compares 16 or 32 bytes
    // at a time, and a reply is measured at several gigabytes a second.
    std::size_t count = 1;
    const char *p = text.data();
    for (std::size_t left = text.size(); left > 0;) {
        const std::size_t n = std::min<std::size_t>(left, 255);
        // Each byte adds at most 1, so 255 of them still fit; a 256th could wrap the count to 0.
        unsigned char block = 0;
        for (std::size_t i = 0; i < n; ++i)
            block += (p[i] == ',') | (p[i] == '[') | (p[i] == '{');
        count += block;
        p += n;
        left -= n;
    }
    return count;
}

void requireValuesAtMost(std::string_view text, std::size_t maxValues)
{
    if (maxValues == SIZE_MAX)
        return;
    const std::size_t count = valueCountBound(text);
    if (count > maxValues)
        throw JsonTooLarge("the JSON text holds up to " + std::to_string(count) + " values, more than the "
                           + std::to_string(maxValues) + " it may hold");
}

bool isUtf8(std::string_view bytes)
{
    return simdjson::validate_utf8(bytes.data(), bytes.size());
}

namespace ondemand {
namespace {

// The parser of this thread, and whether a text is being read with it.
od::parser &threadParser()
{
    thread_local od::parser parser;
    return parser;
}
// A parser serves one text at a time: starting another would overwrite the index the first is
// still being read by.
thread_local bool t_reading = false;
// 16 MiB. After a larger text the thread's parser is replaced, so that its grown buffers are not
// kept.
constexpr std::size_t kKeptCapacity = std::size_t(16) << 20;

// A text without the parser's room after it is read from a copy that has it.
JsonText readable(const JsonText &text)
{
    if (text.capacity() >= text.view().size() + simdjson::SIMDJSON_PADDING)
        return text;
    // The constructor adds kReadPadding bytes, which must be no fewer than the parser's padding
    // for the copy to have enough room.
    return JsonText(std::string(text.view()));
}

} // namespace

// The reader is given the start of m_text, not of the caller's text, as readable may have made a
// copy.
Document::Document(const JsonText &text) : m_text(readable(text)), m_reader(m_text.view().data())
{
    if (t_reading)
        throw std::logic_error("a second JSON text read while one is being read on this thread");
    t_reading = true;
    const simdjson::padded_string_view padded(m_text.view().data(), m_text.view().size(), m_text.capacity());
    if (auto error = threadParser().iterate(padded).get(m_doc)) {
        // No destructor runs for an object whose constructor throws. Left set, the flag would stop
        // this thread from reading another text.
        t_reading = false;
        throw JsonError(std::string("malformed JSON: ") + simdjson::error_message(error));
    }
}

Document::~Document()
{
    t_reading = false;
    if (m_text.view().size() > kKeptCapacity)
        threadParser() = od::parser();
}

void Document::requireEnd()
{
    // The parser gives an error for its location once all tokens are used up, so a valid location
    // means that something is left, such as the 2 in [1] 2.
    if (!m_doc.current_location().error())
        m_reader.fail(simdjson::TRAILING_CONTENT, m_doc);
}

QByteArray readBytes(Reader &reader, od::value &array)
{
    od::array elements = reader.check(array.get_array(), array);
    QByteArray bytes;
    // Counting puts the array back at its start, so the loop below still sees every element.
    bytes.reserve(qsizetype(reader.check(elements.count_elements(), array)));
    for (auto element : elements) {
        od::value b = reader.check(std::move(element), array);
        // Stays -1 for anything but a signed 64-bit integer, so a string, 1.5 or a larger number
        // fails the range test below. The type is asked first, because only a number has a number
        // type.
        std::int64_t value = -1;
        if (reader.check(b.type(), b) == od::json_type::number
            && reader.check(b.get_number_type(), b) == od::number_type::signed_integer)
            value = reader.check(b.get_int64(), b);
        if (value < 0 || value > 255)
            throw ByteArrayError("a byte of a stream is not a number from 0 to 255");
        bytes.append(char(value));
    }
    return bytes;
}

// Reads each value to bring out faults the parser finds only on access, and drops the results.
// Scalars take a level of depth, as they do when a tree is built. Keys are decoded in any case;
// escapes decides whether string values are too.
void validate(Reader &reader, od::value value, std::size_t depth, std::size_t maxDepth, bool escapes)
{
    if (depth > maxDepth)
        throw JsonError("JSON nested deeper than " + std::to_string(maxDepth) + " levels");
    switch (reader.kind(value)) {
    case Value::Kind::Array:
        for (auto element : reader.check(value.get_array(), value))
            validate(reader, reader.check(std::move(element), value), depth + 1, maxDepth, escapes);
        return;
    case Value::Kind::Object:
        for (auto field : reader.check(value.get_object(), value)) {
            od::field member = reader.check(std::move(field), value);
            reader.check(member.unescaped_key(), value);
            validate(reader, member.value(), depth + 1, maxDepth, escapes);
        }
        return;
    case Value::Kind::String:
        if (escapes)
            reader.check(value.get_string(), value);
        else
            reader.check(value.get_raw_json_string(), value);
        return;
    case Value::Kind::Number: reader.number(value); return;
    case Value::Kind::Bool: reader.check(value.get_bool(), value); return;
    case Value::Kind::Null: reader.null(value); return;
    }
}

std::string_view spanOf(Reader &reader, od::value &value)
{
    std::string_view raw;
    switch (reader.kind(value)) {
    case Value::Kind::Array: {
        od::array array = reader.check(value.get_array(), value);
        raw = reader.check(array.raw_json(), value);
        break;
    }
    case Value::Kind::Object: {
        od::object object = reader.check(value.get_object(), value);
        raw = reader.check(object.raw_json(), value);
        break;
    }
    // For 12 followed by a space and a comma the token is still "12 " here, with the space cut off
    // below.
    default: raw = value.raw_json_token();
    }
    // The parser's view runs on to the next token.
    while (!raw.empty() && (raw.back() == ' ' || raw.back() == '\t' || raw.back() == '\r' || raw.back() == '\n'))
        raw.remove_suffix(1);
    return raw;
}

// A string comes back decoded and without its quotes, so "12" and 12 give the same text. The
// result is a copy, since the parser's views do not outlast the document.
std::string plainText(Reader &reader, od::value &value)
{
    if (reader.kind(value) == Value::Kind::String)
        return std::string(reader.check(value.get_string(), value));
    const std::string_view raw = spanOf(reader, value);
    // Minifying never lengthens a text, so its own size is room enough: {"a": [1, 2]} shrinks from
    // 13 bytes to 11.
    std::string compact(raw.size(), '\0');
    std::size_t length = 0;
    if (auto error = simdjson::minify(raw.data(), raw.size(), compact.data(), length))
        reader.fail(error, value);
    compact.resize(length);
    return compact;
}

namespace {

// Calls `visit(name, value)` for each member of the object the text holds, until it returns
// true; false when the text is not an object.
template <typename Visit> bool visitMembers(Document &document, Visit &&visit)
{
    Reader &reader = document.reader();
    od::document &doc = document.doc();
    if (reader.check(doc.type(), doc) != od::json_type::object)
        return false;
    for (auto field : reader.check(doc.get_object(), doc)) {
        od::field member = reader.check(std::move(field), doc);
        const std::string_view name = reader.check(member.unescaped_key(), doc);
        od::value value = member.value();
        // Stopping leaves the rest of the text unread; checking a whole text is the work of
        // requireJson.
        if (visit(name, value))
            return true;
    }
    return true;
}

} // namespace

} // namespace ondemand

using namespace ondemand;

// Names are compared after their escapes are decoded. An empty string found under the name gives
// an empty text, which differs from none.
std::optional<std::string> memberText(const JsonText &text, std::string_view name)
{
    Document document(text);
    std::optional<std::string> found;
    visitMembers(document, [&](std::string_view key, od::value &value) {
        if (key != name)
            return false;
        found = plainText(document.reader(), value);
        return true;
    });
    return found;
}

std::optional<std::pair<std::string, std::string>> firstMember(const JsonText &text)
{
    Document document(text);
    std::optional<std::pair<std::string, std::string>> found;
    visitMembers(document, [&](std::string_view key, od::value &value) {
        // Copied because the key is a view into the parser's memory, while the pair must outlive
        // the Document.
        std::string name(key);
        found.emplace(std::move(name), plainText(document.reader(), value));
        return true;
    });
    return found;
}

// Unlike memberText, this keeps a string's quotes and escapes and the spaces inside a value, so
// the result can be read as JSON again.
std::optional<JsonText> findMember(const JsonText &text, std::string_view name)
{
    Document document(text);
    std::optional<JsonText> found;
    visitMembers(document, [&](std::string_view key, od::value &value) {
        if (key != name)
            return false;
        found = document.text().part(spanOf(document.reader(), value));
        return true;
    });
    return found;
}

void requireJson(const JsonText &text, std::size_t maxDepth)
{
    Document document(text);
    Reader &reader = document.reader();
    od::document &doc = document.doc();
    const Value::Kind kind = reader.kind(doc);
    if (kind == Value::Kind::Array || kind == Value::Kind::Object)
        validate(reader, reader.check(doc.get_value(), doc), 1, maxDepth);
    else
        reader.scalar(doc);
    document.requireEnd();
}

// Anything not recognised counts as a number, even an empty text, so the answer means something
// only for a text known to be JSON.
Value::Kind kindOf(const JsonText &text)
{
    const std::string_view view = text.view();
    const std::size_t first = view.find_first_not_of(" \t\r\n");
    switch (first == std::string_view::npos ? '\0' : view[first]) {
    case '[': return Value::Kind::Array;
    case '{': return Value::Kind::Object;
    case '"': return Value::Kind::String;
    case 't':
    case 'f': return Value::Kind::Bool;
    case 'n': return Value::Kind::Null;
    default: return Value::Kind::Number;
    }
}

// A nested array counts as one element: [1,[2,3]] gives 2.
std::size_t elementCount(const JsonText &text)
{
    Document document(text);
    Reader &reader = document.reader();
    od::document &doc = document.doc();
    od::array array = reader.check(doc.get_array(), doc);
    return reader.check(array.count_elements(), doc);
}

std::optional<JsonText> soleElement(const JsonText &text)
{
    Document document(text);
    Reader &reader = document.reader();
    od::document &doc = document.doc();
    if (reader.check(doc.type(), doc) != od::json_type::array)
        return std::nullopt;
    od::array array = reader.check(doc.get_array(), doc);
    if (reader.check(array.count_elements(), doc) != 1)
        return std::nullopt;
    // The count has put the array back at its start, and the loop returns in its first pass.
    for (auto element : array) {
        od::value value = reader.check(std::move(element), doc);
        return document.text().part(spanOf(reader, value));
    }
    return std::nullopt;
}

std::string plainText(const JsonText &value)
{
    Document document(value);
    Reader &reader = document.reader();
    od::document &doc = document.doc();
    const Value::Kind kind = reader.kind(doc);
    if (kind == Value::Kind::String)
        return std::string(reader.check(doc.get_string(), doc));
    // Minifying drops spaces without checking the grammar, so the whole value is read once before
    // it.
    if (kind == Value::Kind::Array || kind == Value::Kind::Object)
        validate(reader, reader.check(doc.get_value(), doc), 1, ReadLimits{}.maxDepth);
    else
        reader.scalar(doc);
    document.requireEnd();
    std::string text(value.view().size(), '\0');
    std::size_t length = 0;
    if (auto error = simdjson::minify(value.view().data(), value.view().size(), text.data(), length))
        reader.fail(error, doc);
    text.resize(length);
    return text;
}

QByteArray readByteArray(const JsonText &array)
{
    Document document(array);
    od::document &doc = document.doc();
    // Tested ahead of readBytes so that the error can name the kind that was found.
    if (const Value::Kind kind = document.reader().kind(doc); kind != Value::Kind::Array)
        throw JsonError(std::string("a JSON ") + kindName(kind) + " where an array of byte values belongs");
    od::value value = document.reader().check(doc.get_value(), doc);
    QByteArray bytes = readBytes(document.reader(), value);
    document.requireEnd();
    return bytes;
}

} // namespace solbargo::json
