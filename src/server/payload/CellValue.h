#pragma once

#include "server/payload/Decimal.h"

#include <array>
#include <cstdint>
#include <string_view>
#include <variant>

namespace solbargo::payload {

struct Null {
    bool operator==(const Null &) const = default;
};
// Day number: 0001-01-01 is day 1, 1899-12-30 is day 693594.
struct Date {
    std::int32_t day = 0;
    bool operator==(const Date &) const = default;
};
// Milliseconds since midnight.
struct Time {
    std::int32_t ms = 0;
    bool operator==(const Time &) const = default;
};
// Milliseconds since the start of day 0 (so 0001-01-01 00:00 is 86400000).
struct DateTime {
    double ms = 0;
    bool operator==(const DateTime &) const = default;
};
struct DateTimeStamp {
    std::uint16_t year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    std::uint32_t fraction = 0; // milliseconds
    bool operator==(const DateTimeStamp &) const = default;
};
// The 16 bytes as stored (Windows layout: uint32, uint16, uint16 little-endian, then 8 bytes).
struct Guid {
    std::array<std::uint8_t, 16> bytes{};
    bool operator==(const Guid &) const = default;
};
// dtWideString, dtWideMemo, dtWideHMemo, dtXML.
struct WideText {
    std::u16string_view text;
    bool operator==(const WideText &) const = default;
};
// dtAnsiString, dtMemo, dtHMemo: bytes in the server's code page.
struct AnsiText {
    std::string_view bytes;
    bool operator==(const AnsiText &) const = default;
};
// dtByteString, dtBlob, dtHBlob, dtHBFile.
struct Bytes {
    std::string_view bytes;
    bool operator==(const Bytes &) const = default;
};

// One cell as a view into the dataset: valid while the dataset lives.
// Integer types up to Int64 give int64_t, UInt64 gives uint64_t; dtSingle and dtExtended
// give double; dtCurrency, dtBCD and dtFmtBCD give Decimal.
using CellValue = std::variant<Null, bool, std::int64_t, std::uint64_t, double, Decimal, Date, Time, DateTime,
                               DateTimeStamp, Guid, WideText, AnsiText, Bytes>;

inline bool isNull(const CellValue &v)
{
    return std::holds_alternative<Null>(v);
}

} // namespace solbargo::payload
