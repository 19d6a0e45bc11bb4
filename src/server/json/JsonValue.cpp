/*
 * Compares and searches Values and writes them as compact JSON. Writing appends to one string that
 * is handed down through the recursion: writeTo picks the form by kind, calls itself for elements
 * and members, and leaves strings, keys included, to writeString and numbers to writeNumber.
 */
#include "server/json/JsonValue.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace solbargo::json {

// Large integers may round: 9007199254740993 becomes 9007199254740992.
double Number::toDouble() const
{
    switch (kind) {
    case Kind::Int: return static_cast<double>(i);
    case Kind::UInt: return static_cast<double>(u);
    case Kind::Double: return d;
    }
    return d;
}

// Kinds must match before the numbers are compared, so the integer 1 and the double 1.0 differ.
bool Number::operator==(const Number &other) const
{
    if (kind != other.kind)
        return false;
    switch (kind) {
    case Kind::Int: return i == other.i;
    case Kind::UInt: return u == other.u;
    case Kind::Double: return d == other.d;
    }
    return false;
}

// Scans the members in order. The pointer leads into this Value and must not be used once its
// object has changed.
const Value *Value::find(std::string_view name) const
{
    if (!isObject())
        return nullptr;
    for (const auto &[key, value] : asObject())
        if (key == name)
            return &value;
    return nullptr;
}

const char *kindName(Value::Kind kind)
{
    switch (kind) {
    case Value::Kind::Null: return "null";
    case Value::Kind::Bool: return "Boolean";
    case Value::Kind::Number: return "number";
    case Value::Kind::String: return "string";
    case Value::Kind::Array: return "array";
    case Value::Kind::Object: return "object";
    }
    return "value";
}

void writeString(std::string &out, std::string_view utf8)
{
    static constexpr char hex[] = "0123456789abcdef";
    // Room for the escapes, and for the little that usually follows (the ends of the enclosing
    // objects): a long text, such as a dataset's Base64 lines, is not moved again.
    std::size_t escapes = 0;
    for (const char c : utf8)
        escapes += static_cast<unsigned char>(c) < 0x20 || c == '"' || c == '\\';
    out.reserve(out.size() + utf8.size() + 5 * escapes + 256);
    out.push_back('"');
    std::size_t plainStart = 0;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        // Unsigned, or bytes of non-ASCII characters would be negative where char is signed and
        // pass for control characters.
        const auto c = static_cast<unsigned char>(utf8[i]);
        if (c >= 0x20 && c != '"' && c != '\\')
            continue;
        // Plain bytes are copied in runs. For a, newline, b, the newline at 1 flushes "a", the
        // next run starts at 2, and "b" is added after the loop.
        out.append(utf8.substr(plainStart, i - plainStart));
        plainStart = i + 1;
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        case '\b': out += "\\b"; break;
        case '\f': out += "\\f"; break;
        default:
            out += "\\u00";
            out.push_back(hex[c >> 4]);
            out.push_back(hex[c & 15]);
        }
    }
    // When the last byte was escaped, plainStart equals the size, and substr gives an empty run.
    out.append(utf8.substr(plainStart));
    out.push_back('"');
}

void writeNumber(std::string &out, const Number &number)
{
    // Room for the longest cases: 20 characters for a 64-bit integer, 24 for a double in its
    // shortest form.
    char buffer[32];
    std::to_chars_result r{};
    switch (number.kind) {
    case Number::Kind::Int: r = std::to_chars(buffer, buffer + sizeof buffer, number.i); break;
    case Number::Kind::UInt: r = std::to_chars(buffer, buffer + sizeof buffer, number.u); break;
    case Number::Kind::Double:
        if (!std::isfinite(number.d)) {
            out += "null"; // JSON has no spelling for these
            return;
        }
        // 2 to the power 64 comes out here as 18446744073709551616 and is rewritten below as
        // 1.8446744073709552e+19, while 5.0 stays 5.
        r = std::to_chars(buffer, buffer + sizeof buffer, number.d);
        // The shortest form of a large whole double can be plain digits beyond what a 64-bit
        // integer holds, which JSON readers refuse; its exponent form reads back the same.
        if (std::find_if(buffer, r.ptr, [](char c) { return c == '.' || c == 'e'; }) == r.ptr
            && std::fabs(number.d) >= 1e18)
            r = std::to_chars(buffer, buffer + sizeof buffer, number.d, std::chars_format::scientific);
        break;
    }
    out.append(buffer, r.ptr);
}

// Appends to out and keeps what is there. The recursion goes as deep as the value nests, with no
// limit of its own.
void writeTo(std::string &out, const Value &value)
{
    switch (value.kind()) {
    case Value::Kind::Null: out += "null"; break;
    case Value::Kind::Bool: out += value.asBool() ? "true" : "false"; break;
    case Value::Kind::Number: writeNumber(out, value.asNumber()); break;
    case Value::Kind::String: writeString(out, value.asString()); break;
    case Value::Kind::Array: {
        out.push_back('[');
        bool first = true;
        for (const auto &element : value.asArray()) {
            if (!first)
                out.push_back(',');
            first = false;
            writeTo(out, element);
        }
        out.push_back(']');
        break;
    }
    case Value::Kind::Object: {
        out.push_back('{');
        bool first = true;
        // Members are written as they stand, so a name that occurs twice is written twice.
        for (const auto &[key, member] : value.asObject()) {
            if (!first)
                out.push_back(',');
            first = false;
            writeString(out, key);
            out.push_back(':');
            writeTo(out, member);
        }
        out.push_back('}');
        break;
    }
    }
}

std::string write(const Value &value)
{
    std::string out;
    writeTo(out, value);
    return out;
}

} // namespace solbargo::json
