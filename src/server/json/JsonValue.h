#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace solbargo::json {

class Value;
using Array = std::vector<Value>;
using Member = std::pair<std::string, Value>;
// Members stay in document order: the first member of an error reply carries its message,
// and a dataset list keeps the order of its datasets.
using Object = std::vector<Member>;

// A JSON number as written: integers keep all 64 bits, anything else is a double.
struct Number {
    enum class Kind : std::uint8_t { Int, UInt, Double };
    Kind kind = Kind::Int;
    std::int64_t i = 0;
    std::uint64_t u = 0;
    double d = 0;

    static Number fromInt(std::int64_t v) { return {Kind::Int, v, 0, 0}; }
    static Number fromUInt(std::uint64_t v) { return {Kind::UInt, 0, v, 0}; }
    static Number fromDouble(double v) { return {Kind::Double, 0, 0, v}; }
    double toDouble() const;
    bool operator==(const Number &other) const;
};

class JsonError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The text holds more values, or its values would take more memory, than its reader allows.
class JsonTooLarge : public JsonError {
public:
    using JsonError::JsonError;
};

// An array read as bytes holds something other than a number from 0 to 255.
class ByteArrayError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// What reading one text may take: how deep it nests, how many values it holds (the parser
// indexes every one before the first is read), and the memory of the values built from it.
struct ReadLimits {
    std::size_t maxDepth = 256;
    std::size_t maxValues = SIZE_MAX;
    std::size_t maxBytes = SIZE_MAX;
};

class Value {
public:
    enum class Kind : std::uint8_t { Null, Bool, Number, String, Array, Object };

    Value() = default;
    Value(std::nullptr_t) { }
    Value(bool b) : m_data(b) { }
    Value(Number n) : m_data(n) { }
    Value(std::int64_t i) : m_data(Number::fromInt(i)) { }
    Value(int i) : m_data(Number::fromInt(i)) { }
    Value(double d) : m_data(Number::fromDouble(d)) { }
    Value(std::string s) : m_data(std::move(s)) { }
    Value(const char *s) : m_data(std::string(s)) { }
    Value(Array a) : m_data(std::move(a)) { }
    Value(Object o) : m_data(std::move(o)) { }

    Kind kind() const { return static_cast<Kind>(m_data.index()); }
    bool isNull() const { return kind() == Kind::Null; }
    bool isBool() const { return kind() == Kind::Bool; }
    bool isNumber() const { return kind() == Kind::Number; }
    bool isString() const { return kind() == Kind::String; }
    bool isArray() const { return kind() == Kind::Array; }
    bool isObject() const { return kind() == Kind::Object; }

    bool asBool() const { return std::get<bool>(m_data); }
    const Number &asNumber() const { return std::get<Number>(m_data); }
    const std::string &asString() const { return std::get<std::string>(m_data); }
    const Array &asArray() const { return std::get<Array>(m_data); }
    Array &asArray() { return std::get<Array>(m_data); }
    const Object &asObject() const { return std::get<Object>(m_data); }
    Object &asObject() { return std::get<Object>(m_data); }

    // First member of that name, or nullptr (also when this is not an object).
    const Value *find(std::string_view name) const;

    bool operator==(const Value &other) const { return m_data == other.m_data; }

private:
    std::variant<std::monostate, bool, Number, std::string, Array, Object> m_data;
};

const char *kindName(Value::Kind kind);

// Parses one JSON text. The input needs no padding; nesting deeper than maxDepth is refused.
// Throws JsonError with the byte offset of the fault where it is known.
Value parse(std::string_view text, std::size_t maxDepth = 256);

// Compact JSON text (no spaces), members in their order, non-ASCII characters kept as UTF-8.
std::string write(const Value &value);
void writeTo(std::string &out, const Value &value);
void writeString(std::string &out, std::string_view utf8);
void writeNumber(std::string &out, const Number &number);

} // namespace solbargo::json
