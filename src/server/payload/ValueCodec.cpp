/*
 * Turns a CellValue into the stored bytes of its column's type. Both appendCell overloads run the
 * same template, appendTo, which needs from its target just appendNull, appendFixed and
 * appendVariable. Numbers first pass through asWhole, asDouble or asDecimal, which return nothing
 * when the value cannot be taken that way, while other kinds must match exactly through require.
 * The checks here come before the append call, so a value they refuse leaves the target as it was.
 */
#include "server/payload/ValueCodec.h"

#include "server/payload/NumberBytes.h"
#include "server/payload/PayloadError.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

namespace solbargo::payload {
namespace {

std::string describe(const CellValue &v)
{
    // Indexed by the variant's alternative, so the names must keep the order of CellValue's types;
    // the two integers are the signed and the unsigned one.
    static constexpr const char *names[] = {
        "null",      "a Boolean", "an integer", "an integer",  "a floating-point number",
        "a decimal", "a date",    "a time",     "a date-time", "a timestamp",
        "a GUID",    "wide text", "8-bit text", "bytes"};
    return names[v.index()];
}

// Being noreturn, it lets callers use an optional or pointer right after the failed check that
// calls it.
[[noreturn]] void mismatch(const Column &c, const CellValue &v)
{
    throw PayloadError(describe(v) + " does not fit a " + std::string(dataTypeName(c.dataType)) + " column (it takes "
                       + std::string(expectedValue(c.dataType)) + ")");
}

std::optional<Decimal> asDecimal(const CellValue &v)
{
    if (const auto *d = std::get_if<Decimal>(&v))
        return *d;
    if (const auto *i = std::get_if<std::int64_t>(&v))
        return Decimal::fromScaled(*i, 0);
    if (const auto *u = std::get_if<std::uint64_t>(&v)) {
        // The largest uint64 has 20 digits, so 24 characters are enough.
        char b[24];
        return Decimal::fromDigits(
            false, std::string_view(b, static_cast<std::size_t>(std::to_chars(b, b + 24, *u).ptr - b)), 0);
    }
    if (const auto *d = std::get_if<double>(&v)) {
        if (!std::isfinite(*d))
            return std::nullopt;
        // The shortest text that reads back as the same double.
        char b[400];
        // Fixed notation gives plain digits without an exponent. The longest results, for doubles
        // near the ends of the range, stay under 400 characters, so the call cannot run out of
        // room. 0.1 comes out as "0.1", not as its long binary expansion.
        const auto r = std::to_chars(b, b + sizeof b, *d, std::chars_format::fixed);
        return Decimal::parse(std::string_view(b, static_cast<std::size_t>(r.ptr - b)));
    }
    return std::nullopt;
}

std::optional<double> asDouble(const CellValue &v)
{
    if (const auto *d = std::get_if<double>(&v))
        return *d;
    if (const auto *i = std::get_if<std::int64_t>(&v))
        return static_cast<double>(*i);
    if (const auto *u = std::get_if<std::uint64_t>(&v))
        return static_cast<double>(*u);
    if (const auto *d = std::get_if<Decimal>(&v))
        return d->toDouble();
    return std::nullopt;
}

// Whole numbers as a sign and magnitude, so that int64 and uint64 ranges both fit.
struct Whole {
    bool negative;
    std::uint64_t magnitude;
};

std::optional<Whole> asWhole(const CellValue &v)
{
    // Negating after the cast to unsigned avoids signed overflow: the lowest int64 gives the
    // magnitude 2^63.
    if (const auto *i = std::get_if<std::int64_t>(&v))
        return Whole{*i < 0, *i < 0 ? 0 - static_cast<std::uint64_t>(*i) : static_cast<std::uint64_t>(*i)};
    if (const auto *u = std::get_if<std::uint64_t>(&v))
        return Whole{false, *u};
    if (const auto *d = std::get_if<double>(&v)) {
        // NaN fails the first test because it does not equal itself. The limit is 2^64, which also
        // stops infinity and anything the cast below could not represent.
        if (!(std::trunc(*d) == *d) || std::fabs(*d) >= 18446744073709551616.0)
            return std::nullopt;
        return Whole{*d < 0, static_cast<std::uint64_t>(std::fabs(*d))};
    }
    if (const auto *d = std::get_if<Decimal>(&v)) {
        const Decimal t = d->trimmed();
        // No uint64 has more than 20 digits. A 20-digit number may still be too large, which the
        // loop finds out.
        if (t.scale() != 0 || t.digits().size() > 20)
            return std::nullopt;
        std::uint64_t m = 0;
        for (char c : t.digits()) {
            const unsigned digit = static_cast<unsigned>(c - '0');
            // Tests before multiplying, so m cannot wrap. For 18446744073709551616 the last step
            // has m = 1844674407370955161 against a limit of 1844674407370955160, and is refused.
            if (m > (UINT64_MAX - digit) / 10)
                return std::nullopt;
            m = m * 10 + digit;
        }
        return Whole{t.negative(), m};
    }
    return std::nullopt;
}

// appendFixed takes no size: the target knows the width from the column's type, so T must be as
// wide as that type's stored value. The bytes are copied in the machine's own order.
template <typename T, typename Store> void appendNumber(Store &store, T value)
{
    char b[16] = {}; // as large as any fixed value
    std::memcpy(b, &value, sizeof(T));
    store.appendFixed(b);
}

template <typename T, typename Store> void appendWhole(Store &store, const Column &c, const CellValue &v)
{
    const auto w = asWhole(v);
    if (!w)
        mismatch(c, v);
    const auto maxPositive = static_cast<std::uint64_t>(std::numeric_limits<T>::max());
    // A signed type reaches one further below zero than above: 128 against 127 for int8. For an
    // unsigned type the limit is 0, so no negative number other than zero passes.
    const std::uint64_t maxNegative =
        std::numeric_limits<T>::is_signed ? static_cast<std::uint64_t>(std::numeric_limits<T>::max()) + 1 : 0;
    if (w->negative ? w->magnitude > maxNegative : w->magnitude > maxPositive)
        throw PayloadError(std::string(w->negative ? "-" : "") + std::to_string(w->magnitude)
                           + " is out of range for a " + std::string(dataTypeName(c.dataType)) + " column");
    // The subtraction wraps and the cast keeps the low bits: -5 for an int16 becomes 2^64 - 5,
    // whose low 16 bits are -5 again.
    const T value = w->negative ? static_cast<T>(0 - w->magnitude) : static_cast<T>(w->magnitude);
    appendNumber<T>(store, value);
}

template <typename T> const T &require(const Column &c, const CellValue &v)
{
    const T *t = std::get_if<T>(&v);
    if (t == nullptr)
        mismatch(c, v);
    return *t;
}

template <typename Store> void appendTo(Store &store, const Column &c, const CellValue &v)
{
    // Handled before the type is looked at, so a null is accepted for a column of any type.
    if (isNull(v)) {
        store.appendNull();
        return;
    }
    using enum DataType;
    switch (c.dataType) {
    // A Boolean takes two bytes, and integers are not accepted in its place.
    case dtBoolean: appendNumber<std::uint16_t>(store, require<bool>(c, v) ? 1 : 0); return;
    case dtSByte: appendWhole<std::int8_t>(store, c, v); return;
    case dtByte: appendWhole<std::uint8_t>(store, c, v); return;
    case dtInt16: appendWhole<std::int16_t>(store, c, v); return;
    case dtUInt16: appendWhole<std::uint16_t>(store, c, v); return;
    case dtInt32: appendWhole<std::int32_t>(store, c, v); return;
    case dtUInt32:
    case dtParentRowRef: appendWhole<std::uint32_t>(store, c, v); return;
    case dtInt64: appendWhole<std::int64_t>(store, c, v); return;
    case dtUInt64: appendWhole<std::uint64_t>(store, c, v); return;
    case dtSingle:
    case dtDouble:
    case dtExtended: {
        const auto d = asDouble(v);
        if (!d)
            mismatch(c, v);
        if (c.dataType == dtSingle) {
            appendNumber<float>(store, static_cast<float>(*d));
        } else if (c.dataType == dtDouble) {
            appendNumber<double>(store, *d);
        } else {
            unsigned char b[10];
            doubleToExtended(*d, b);
            store.appendFixed(reinterpret_cast<const char *>(b));
        }
        return;
    }
    case dtCurrency: {
        const auto d = asDecimal(v);
        if (!d)
            mismatch(c, v);
        // Stored as a count of ten-thousandths: 12.5 becomes 125000.
        const auto units = d->toScaled(4);
        if (!units)
            throw PayloadError(d->toString() + " does not fit a dtCurrency column (at most 4 decimals, 64 bits)");
        appendNumber<std::int64_t>(store, *units);
        return;
    }
    case dtBCD:
    case dtFmtBCD: {
        auto d = asDecimal(v);
        if (!d)
            mismatch(c, v);
        // A value already at the column's scale, as a database hands it over, is stored as it is.
        Decimal value = d->scale() == c.scale ? *d : d->trimmed();
        // A column scale of 0 sets no limit here: the value keeps the decimals it has.
        if (c.scale > 0 && value.scale() > c.scale)
            throw PayloadError(d->toString() + " has more decimals than the column's scale " + std::to_string(c.scale));
        if (value.scale() < c.scale) {
            // Written with the column's scale, as a database hands it over.
            std::string digits(value.digits());
            // Adding zeros to the digits while raising the scale leaves the value unchanged: 1.5
            // in a column of scale 4 goes from digits 15 to 15000.
            digits.append(static_cast<std::size_t>(c.scale - value.scale()), '0');
            value = *Decimal::fromDigits(value.negative(), digits, c.scale);
        }
        // Without a declared precision the value's own digit count is used, padding zeros
        // included, and at least 1.
        const int precision = c.precision > 0 ? c.precision : std::max<int>(1, static_cast<int>(value.digits().size()));
        const auto stored = decimalToBcd(value, precision);
        if (!stored)
            throw PayloadError(d->toString() + " has more digits than the column's precision "
                               + std::to_string(precision));
        store.appendVariable(stored->data(), stored->size());
        return;
    }
    case dtDate: appendNumber<std::int32_t>(store, require<Date>(c, v).day); return;
    case dtTime: appendNumber<std::int32_t>(store, require<Time>(c, v).ms); return;
    case dtDateTime:
        // A plain date is accepted as its midnight, with days turned into milliseconds: day 2 is
        // stored as 172,800,000.
        if (const auto *date = std::get_if<Date>(&v))
            appendNumber<double>(store, static_cast<double>(date->day) * 86'400'000.0);
        else
            appendNumber<double>(store, require<DateTime>(c, v).ms);
        return;
    case dtDateTimeStamp: {
        const auto &s = require<DateTimeStamp>(c, v);
        char b[16];
        // Copied field by field, so the result does not depend on how the struct is laid out: six
        // 16-bit parts fill 12 bytes, and the fraction fills the last 4.
        const std::uint16_t parts[6] = {s.year, s.month, s.day, s.hour, s.minute, s.second};
        std::memcpy(b, parts, 12);
        std::memcpy(b + 12, &s.fraction, 4);
        store.appendFixed(b);
        return;
    }
    case dtGUID: store.appendFixed(reinterpret_cast<const char *>(require<Guid>(c, v).bytes.data())); return;
    default: break;
    }
    // The types left over are told apart by layout alone, since types that share a layout are
    // stored the same way.
    switch (valueLayout(c.dataType)) {
    case ValueLayout::WideText: {
        const auto text = require<WideText>(c, v).text;
        // The size is passed in bytes, two for each UTF-16 unit.
        store.appendVariable(reinterpret_cast<const char *>(text.data()), text.size() * 2);
        return;
    }
    case ValueLayout::AnsiText: {
        const auto bytes = require<AnsiText>(c, v).bytes;
        store.appendVariable(bytes.data(), bytes.size());
        return;
    }
    case ValueLayout::Bytes: {
        const auto bytes = require<Bytes>(c, v).bytes;
        store.appendVariable(bytes.data(), bytes.size());
        return;
    }
    default: mismatch(c, v);
    }
}

} // namespace

// Completes the "it takes ..." part of mismatch's message. Its cases mirror those of appendTo, so
// a type added there needs its wording here, or the message calls it unsupported.
std::string_view expectedValue(DataType type)
{
    using enum DataType;
    switch (type) {
    case dtBoolean: return "a Boolean";
    case dtSByte:
    case dtByte:
    case dtInt16:
    case dtUInt16:
    case dtInt32:
    case dtUInt32:
    case dtInt64:
    case dtUInt64:
    case dtParentRowRef: return "a whole number";
    case dtSingle:
    case dtDouble:
    case dtExtended: return "a number";
    case dtCurrency:
    case dtBCD:
    case dtFmtBCD: return "a decimal number";
    case dtDate: return "a date";
    case dtTime: return "a time";
    case dtDateTime: return "a date-time";
    case dtDateTimeStamp: return "a timestamp";
    case dtGUID: return "a GUID";
    default: break;
    }
    switch (valueLayout(type)) {
    case ValueLayout::WideText: return "wide text";
    case ValueLayout::AnsiText: return "8-bit text";
    case ValueLayout::Bytes: return "bytes";
    default: return "nothing (unsupported type)";
    }
}

// The overloads differ only in the target; keeping the template behind them leaves it private to
// this source file.
void appendCell(ColumnStore &store, const Column &column, const CellValue &value)
{
    appendTo(store, column, value);
}

void appendCell(StoredValueWriter &record, const Column &column, const CellValue &value)
{
    appendTo(record, column, value);
}

} // namespace solbargo::payload
