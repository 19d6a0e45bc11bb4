#pragma once

#include "server/json/JsonValue.h"

#include <QByteArray>

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace solbargo::json {

// What the parser reads past the end of a text: a buffer holding one keeps this much room.
inline constexpr std::size_t kReadPadding = 64;

// A JSON text, or one value inside it, kept in a shared buffer with room for the parser
// after it: a value of a reply is read again where it lies, never copied.
class JsonText {
public:
    JsonText() = default;
    // Takes the text, adding the parser's room when it has none.
    explicit JsonText(std::string text);
    JsonText(std::shared_ptr<const std::string> buffer, std::size_t offset, std::size_t length);

    std::string_view view() const;
    // The bytes that may be read from view().data(): the text and what follows it.
    std::size_t capacity() const;
    bool empty() const { return m_length == 0; }
    // A value inside this text, sharing its buffer.
    JsonText part(std::string_view inside) const;

    bool operator==(const JsonText &other) const { return view() == other.view(); }

private:
    std::shared_ptr<const std::string> m_buffer;
    std::size_t m_offset = 0;
    std::size_t m_length = 0;
};

// A bound on the values a text holds, counted without parsing: one more than its "[", "{" and
// ",", strings included (which can only count too many). The parser indexes every value
// before one is read, so a text is measured with this before it is parsed.
std::size_t valueCountBound(std::string_view text);
// Throws JsonTooLarge when the text may hold more than `maxValues` values.
void requireValuesAtMost(std::string_view text, std::size_t maxValues);

bool isUtf8(std::string_view bytes);

// Throws JsonError when the text is not one JSON value; builds nothing.
void requireJson(const JsonText &text, std::size_t maxDepth = 256);
// The kind of the value a text holds, told by its first character (the text is not checked).
Value::Kind kindOf(const JsonText &text);
// The number of elements of the array the text holds (JsonError when it holds none).
std::size_t elementCount(const JsonText &text);

// Parses one JSON text in place, within the limits.
Value parse(const JsonText &text, const ReadLimits &limits);

// The text of the first member of that name of a JSON object: a string's content, any
// other value's JSON text without spaces. None when the text is not a JSON object or has no
// such member; JsonError when it is not JSON.
std::optional<std::string> memberText(const JsonText &text, std::string_view name);
// The name and text (as memberText gives it) of an object's first member.
std::optional<std::pair<std::string, std::string>> firstMember(const JsonText &text);
// The value of the first member of that name, where it lies.
std::optional<JsonText> findMember(const JsonText &text, std::string_view name);
// The element of an array that holds exactly one, where it lies.
std::optional<JsonText> soleElement(const JsonText &text);
// A value's JSON text without spaces: a string's content for a string.
std::string plainText(const JsonText &value);

// The bytes of an array of numbers 0 to 255, read straight into bytes. Throws ByteArrayError
// when it holds anything else, JsonError when it is not an array.
QByteArray readByteArray(const JsonText &array);

} // namespace solbargo::json
