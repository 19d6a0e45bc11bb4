/*
 * Converts cells between their stored form and JSON in both directions. Reading picks a readable
 * JSON form for a value, then feeds it through the writing path into a scratch store and compares
 * bytes; if they differ, the cell is given as an object holding its raw bytes in Base64. Writing
 * accepts both forms, so the two directions depend on each other: changing how a type is formatted
 * or parsed changes which cells fall back to raw. Input that does not suit the column is reported
 * as a PayloadError.
 */
#include "server/payload/CellJson.h"

#include "server/payload/Base64.h"
#include "server/payload/CellText.h"
#include "server/payload/NumberBytes.h"
#include "server/payload/PayloadError.h"
#include "server/payload/Utf.h"
#include "server/payload/ValueCodec.h"

#include <charconv>

namespace solbargo::payload {
namespace {

// The double nearest to the shortest text of a float, so that JSON shows "0.1", not
// "0.10000000149011612", and reads back as the same float.
double shortFloat(double value)
{
    char b[64];
    const auto r = std::to_chars(b, b + sizeof b, static_cast<float>(value));
    // Starts as the given value because from_chars leaves its target untouched when it cannot
    // parse.
    double shortest = value;
    std::from_chars(b, r.ptr, shortest);
    return shortest;
}

// Raw bytes bypass the typed conversion, so their shape is checked here before anything is
// appended. For example, "AQI=" decodes to two bytes, which suits a two-byte fixed type or one
// UTF-16 unit, while the single byte of "AQ==" is refused for both.
void appendRaw(ColumnStore &store, const Column &column, std::string_view bytes)
{
    switch (valueLayout(column.dataType)) {
    case ValueLayout::Fixed:
        if (bytes.size() != static_cast<std::size_t>(fixedValueSize(column.dataType)))
            throw PayloadError("raw value of " + std::to_string(bytes.size()) + " bytes for a "
                               + std::string(dataTypeName(column.dataType)) + " column of "
                               + std::to_string(fixedValueSize(column.dataType)) + "-byte values");
        store.appendFixed(bytes.data());
        return;
    case ValueLayout::Bcd:
        if (const std::string fault = bcdFault(bytes); !fault.empty())
            throw PayloadError("raw value: " + fault);
        // The binary writer stores a BCD length in one byte, so a longer value could not be
        // written back.
        if (bytes.size() > 255)
            throw PayloadError("raw BCD value longer than 255 bytes");
        break;
    case ValueLayout::WideText:
        if (bytes.size() % 2 != 0)
            throw PayloadError("raw UTF-16 text of an odd byte count");
        break;
    default: break;
    }
    // Lengths of the other variable layouts are written as 32-bit numbers.
    if (bytes.size() > UINT32_MAX)
        throw PayloadError("raw value too long");
    store.appendVariable(bytes.data(), bytes.size());
}

// Integers keep their own type instead of passing through double, which cannot hold every integer
// above 2^53: 9007199254740993 would become 9007199254740992.
CellValue numberValue(const json::Number &n)
{
    switch (n.kind) {
    case json::Number::Kind::Int: return n.i;
    case json::Number::Kind::UInt: return n.u;
    case json::Number::Kind::Double: return n.d;
    }
    return n.d;
}

[[noreturn]] void badText(const Column &c, const std::string &text)
{
    throw PayloadError("\"" + text + "\" is not " + std::string(expectedValue(c.dataType)));
}

} // namespace

json::Value cellToJson(const CellValue &value, DataType type, CodePage codePage)
{
    // The form follows the type held in the variant; `type` matters just for doubles, where a
    // dtSingle column gets the shorter float text. Decimals become strings so that their digits do
    // not pass through a binary floating-point number. The final branch takes byte values, as
    // Base64.
    return std::visit(
        [&](const auto &v) -> json::Value {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, Null>)
                return nullptr;
            else if constexpr (std::is_same_v<T, bool>)
                return v;
            else if constexpr (std::is_same_v<T, std::int64_t>)
                return json::Number::fromInt(v);
            else if constexpr (std::is_same_v<T, std::uint64_t>)
                return json::Number::fromUInt(v);
            else if constexpr (std::is_same_v<T, double>)
                return json::Number::fromDouble(type == DataType::dtSingle ? shortFloat(v) : v);
            else if constexpr (std::is_same_v<T, Decimal>)
                return v.toString();
            else if constexpr (std::is_same_v<T, Date>)
                return formatDate(v);
            else if constexpr (std::is_same_v<T, Time>)
                return formatTime(v);
            else if constexpr (std::is_same_v<T, DateTime>)
                return formatDateTime(v);
            else if constexpr (std::is_same_v<T, DateTimeStamp>)
                return formatDateTimeStamp(v);
            else if constexpr (std::is_same_v<T, Guid>)
                return formatGuid(v);
            else if constexpr (std::is_same_v<T, WideText>)
                return utf16ToUtf8(v.text);
            else if constexpr (std::is_same_v<T, AnsiText>)
                return decodeToUtf8(v.bytes, codePage);
            else
                return base64Encode(v.bytes, false);
        },
        value);
}

// `scratch` must be a store suited to the same column. The trial value is appended, compared and
// removed again, so one scratch store can serve many cells.
json::Value storedCellToJson(const ColumnStore &store, std::size_t record, const Column &column, CodePage codePage,
                             ColumnStore &scratch)
{
    json::Value friendly = cellToJson(store.value(record), column.dataType, codePage);
    // A null has no bytes to compare and needs no raw form.
    if (friendly.isNull())
        return friendly;
    // Numbers are checked as they will be read back from JSON text ("-0" reads as 0).
    const json::Value readBack = friendly.isNumber() ? json::parse(json::write(friendly)) : friendly;
    bool same = false;
    try {
        appendJsonCell(scratch, column, readBack, codePage);
        // Stored bytes are compared, not values. A double of negative zero reads back as 0, whose
        // sign bit differs, so it is returned as raw.
        same = scratch.bytes(scratch.size() - 1) == store.bytes(record);
        scratch.removeLast();
    } catch (const PayloadError &) {
        // A readable form that the column will not accept back is no error for the caller; it
        // leads to the raw form.
        same = false;
    }
    if (same)
        return friendly;
    return json::Object{{"raw", base64Encode(store.bytes(record), false)}};
}

// Settles every JSON kind except strings in the first switch. A string's meaning depends on the
// column: first the types with their own text format, then the rest by storage layout.
void appendJsonCell(ColumnStore &store, const Column &c, const json::Value &value, CodePage codePage)
{
    using enum DataType;
    switch (value.kind()) {
    case json::Value::Kind::Null: store.appendNull(); return;
    case json::Value::Kind::Bool: appendCell(store, c, value.asBool()); return;
    case json::Value::Kind::Number: appendCell(store, c, numberValue(value.asNumber())); return;
    case json::Value::Kind::Array: throw PayloadError("an array is not " + std::string(expectedValue(c.dataType)));
    case json::Value::Kind::Object: {
        const json::Value *raw = value.find("raw");
        // Exactly one member is allowed, so an extra key next to "raw" is rejected instead of
        // being silently ignored.
        if (raw == nullptr || !raw->isString() || value.asObject().size() != 1)
            throw PayloadError("an object value must be {\"raw\": \"<Base64>\"}");
        appendRaw(store, c, base64Decode(raw->asString()));
        return;
    }
    case json::Value::Kind::String: break;
    }
    const std::string &text = value.asString();
    switch (c.dataType) {
    case dtCurrency:
    case dtBCD:
    case dtFmtBCD: {
        // Takes the string form that cellToJson gives decimals. JSON numbers for these columns
        // have already gone through numberValue above.
        const auto d = Decimal::parse(text);
        if (!d)
            badText(c, text);
        appendCell(store, c, *d);
        return;
    }
    case dtDate: {
        const auto d = parseDate(text);
        if (!d)
            badText(c, text);
        appendCell(store, c, *d);
        return;
    }
    case dtTime: {
        const auto t = parseTime(text);
        if (!t)
            badText(c, text);
        appendCell(store, c, *t);
        return;
    }
    case dtDateTime: {
        const auto t = parseDateTime(text);
        if (!t)
            badText(c, text);
        appendCell(store, c, *t);
        return;
    }
    case dtDateTimeStamp: {
        const auto t = parseDateTimeStamp(text);
        if (!t)
            badText(c, text);
        appendCell(store, c, *t);
        return;
    }
    case dtGUID: {
        const auto g = parseGuid(text);
        if (!g)
            badText(c, text);
        appendCell(store, c, *g);
        return;
    }
    default: break;
    }
    // What remains is text, binary data and types without a text form, such as a string sent to a
    // number column.
    switch (valueLayout(c.dataType)) {
    case ValueLayout::WideText: {
        const std::u16string wide = utf8ToUtf16(text);
        appendCell(store, c, WideText{wide});
        return;
    }
    case ValueLayout::AnsiText: {
        // A character outside the code page fails the whole cell, so text is not stored with
        // substitutes.
        const auto bytes = encodeFromUtf8(text, codePage);
        if (!bytes)
            throw PayloadError("\"" + text + "\" has characters the code page cannot store");
        appendCell(store, c, AnsiText{*bytes});
        return;
    }
    case ValueLayout::Bytes: {
        // Plain strings for binary columns are Base64, matching the last branch of cellToJson; the
        // raw object is not needed for them.
        const std::string bytes = base64Decode(text);
        appendCell(store, c, Bytes{bytes});
        return;
    }
    default: appendCell(store, c, AnsiText{text}); // reports the mismatch
    }
}

} // namespace solbargo::payload
