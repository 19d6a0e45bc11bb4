/*
 * Turns date, time and GUID values into text and parses that text back. The public parsers rest on
 * digits, parseYmd and parseHms, which check layout and ranges, and add their own rules on length
 * and separator. Day numbers pass through dayNumber and civilDate, which undo each other, while
 * DateTimeStamp keeps separate fields and needs neither. Bad text ends in nullopt at the first
 * mismatch.
 */
#include "server/payload/CellText.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace solbargo::payload {
namespace {

constexpr std::int64_t kUnixEpochDay = 719163; // day number of 1970-01-01

// Reads exactly `count` digits at `pos`.
bool digits(std::string_view text, std::size_t pos, std::size_t count, unsigned &out)
{
    // The length test comes before any character is read, so text may be short or empty. On
    // failure `out` may hold a partial number.
    if (pos + count > text.size())
        return false;
    out = 0;
    for (std::size_t i = pos; i < pos + count; ++i) {
        if (text[i] < '0' || text[i] > '9')
            return false;
        out = out * 10 + static_cast<unsigned>(text[i] - '0');
    }
    return true;
}

bool leapYear(std::int64_t y)
{
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

unsigned daysInMonth(std::int64_t y, unsigned m)
{
    // m indexes the table, so it must be 1 to 12; parseYmd tests the month before it calls this.
    static constexpr unsigned days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && leapYear(y) ? 29 : days[m - 1];
}

struct Ymd {
    unsigned y, m, d;
};

// Looks at the first ten characters only; what follows them is for the caller to accept or refuse.
std::optional<Ymd> parseYmd(std::string_view text)
{
    Ymd r{};
    if (!digits(text, 0, 4, r.y) || text.size() < 10 || text[4] != '-' || !digits(text, 5, 2, r.m) || text[7] != '-'
        || !digits(text, 8, 2, r.d))
        return std::nullopt;
    if (r.y < 1 || r.m < 1 || r.m > 12 || r.d < 1 || r.d > daysInMonth(r.y, r.m))
        return std::nullopt;
    return r;
}

struct Hms {
    unsigned h, m, s, ms;
};

// "hh:mm:ss" or "hh:mm:ss.zzz", the whole text.
std::optional<Hms> parseHms(std::string_view text)
{
    Hms r{};
    if (!digits(text, 0, 2, r.h) || text.size() < 8 || text[2] != ':' || !digits(text, 3, 2, r.m) || text[5] != ':'
        || !digits(text, 6, 2, r.s))
        return std::nullopt;
    // Milliseconds take exactly three digits, so "12:30:45.5" is refused. With 8 characters ms
    // keeps its initial zero.
    if (text.size() == 12) {
        if (text[8] != '.' || !digits(text, 9, 3, r.ms))
            return std::nullopt;
    } else if (text.size() != 8) {
        return std::nullopt;
    }
    if (r.h > 23 || r.m > 59 || r.s > 59)
        return std::nullopt;
    return r;
}

} // namespace

std::int64_t dayNumber(std::int64_t y, unsigned m, unsigned d)
{
    // Years run from March here, so January and February belong to the year before and the leap
    // day comes last in its year.
    y -= m <= 2;
    // Division rounds toward zero, so negative years are shifted first to get the floor: -1 gives
    // -400 / 400 = -1, which keeps yoe within 0 to 399.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yoe = y - era * 400;
    // Days before the month, counted from March: April gives (153 * 1 + 2) / 5 = 31, January 1532
    // / 5 = 306.
    const std::int64_t doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // For 0001-01-01 the shifted year is 0 and doe is 306, so the result is 306 - 719468 + 719163
    // = 1.
    return era * 146097 + doe - 719468 + kUnixEpochDay;
}

void civilDate(std::int64_t dayNumber, std::int64_t &year, unsigned &month, unsigned &day)
{
    const std::int64_t z = dayNumber - kUnixEpochDay + 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const std::int64_t doe = z - era * 146097;
    // Takes out the leap days before dividing by 365. On the last day of an era, doe 146096, this
    // is 145999 / 365 = 399; a plain division would give 400.
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    day = static_cast<unsigned>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<unsigned>(mp < 10 ? mp + 3 : mp - 9);
    year = yoe + era * 400 + (month <= 2);
}

std::string formatDate(Date value)
{
    std::int64_t y;
    unsigned m, d;
    civilDate(value.day, y, m, d);
    char b[32];
    std::snprintf(b, sizeof b, "%04lld-%02u-%02u", static_cast<long long>(y), m, d);
    return b;
}

std::string formatTime(Time value)
{
    // The 64-bit copy lets even the lowest 32-bit value be negated. The sign is written apart:
    // -1500 gives "-00:00:01.500".
    const std::int64_t ms = value.ms;
    const std::int64_t magnitude = ms < 0 ? -ms : ms;
    char b[40];
    std::snprintf(b, sizeof b, "%s%02lld:%02lld:%02lld.%03lld", ms < 0 ? "-" : "",
                  static_cast<long long>(magnitude / 3'600'000), static_cast<long long>(magnitude / 60'000 % 60),
                  static_cast<long long>(magnitude / 1000 % 60), static_cast<long long>(magnitude % 1000));
    return b;
}

std::string formatDateTime(DateTime value)
{
    // Past these bounds (or NaN) there is no calendar form: show the number.
    if (!(value.ms > -1e17 && value.ms < 1e17)) {
        char b[40];
        return std::string(b, std::to_chars(b, b + sizeof b, value.ms, std::chars_format::general, 17).ptr);
    }
    // Floor, not truncation, so -0.5 becomes -1, the earlier millisecond. The bounds above keep
    // this cast, and the later one of the day to 32 bits, in range.
    const auto whole = static_cast<std::int64_t>(std::floor(value.ms));
    std::int64_t day = whole / kMsPerDay;
    std::int64_t rest = whole % kMsPerDay;
    // The remainder takes the sign of the dividend: for -1, day 0 and rest -1 become day -1 and
    // rest 86399999, which is 23:59:59.999.
    if (rest < 0) {
        rest += kMsPerDay;
        --day;
    }
    return formatDate(Date{static_cast<std::int32_t>(day)}) + 'T' + formatTime(Time{static_cast<std::int32_t>(rest)});
}

std::string formatDateTimeStamp(const DateTimeStamp &v)
{
    char b[64];
    std::snprintf(b, sizeof b, "%04u-%02u-%02uT%02u:%02u:%02u.%03u", v.year, v.month, v.day, v.hour, v.minute, v.second,
                  v.fraction);
    return b;
}

std::string formatGuid(const Guid &g)
{
    const auto &b = g.bytes;
    char out[48];
    std::snprintf(out, sizeof out, "{%02X%02X%02X%02X-%02X%02X-%02X%02X-%02X%02X-%02X%02X%02X%02X%02X%02X}", b[3], b[2],
                  b[1], b[0], b[5], b[4], b[7], b[6], b[8], b[9], b[10], b[11], b[12], b[13], b[14], b[15]);
    return out;
}

std::optional<Date> parseDate(std::string_view text)
{
    if (text.size() != 10)
        return std::nullopt;
    const auto ymd = parseYmd(text);
    if (!ymd)
        return std::nullopt;
    return Date{static_cast<std::int32_t>(dayNumber(ymd->y, ymd->m, ymd->d))};
}

std::optional<Time> parseTime(std::string_view text)
{
    const auto hms = parseHms(text);
    if (!hms)
        return std::nullopt;
    return Time{static_cast<std::int32_t>(((hms->h * 60 + hms->m) * 60 + hms->s) * 1000 + hms->ms)};
}

std::optional<DateTime> parseDateTime(std::string_view text)
{
    const auto ymd = parseYmd(text);
    if (!ymd)
        return std::nullopt;
    // With four-digit years this is a whole number far below 2^53, so the double holds it exactly,
    // and so does the sum with the milliseconds.
    const double day = static_cast<double>(dayNumber(ymd->y, ymd->m, ymd->d)) * kMsPerDay;
    if (text.size() == 10)
        return DateTime{day};
    if (text[10] != 'T' && text[10] != ' ')
        return std::nullopt;
    const auto time = parseTime(text.substr(11));
    if (!time)
        return std::nullopt;
    return DateTime{day + time->ms};
}

std::optional<DateTimeStamp> parseDateTimeStamp(std::string_view text)
{
    const auto ymd = parseYmd(text);
    if (!ymd)
        return std::nullopt;
    DateTimeStamp r;
    r.year = static_cast<std::uint16_t>(ymd->y);
    r.month = static_cast<std::uint16_t>(ymd->m);
    r.day = static_cast<std::uint16_t>(ymd->d);
    if (text.size() == 10)
        return r;
    if (text[10] != 'T' && text[10] != ' ')
        return std::nullopt;
    const auto hms = parseHms(text.substr(11));
    if (!hms)
        return std::nullopt;
    r.hour = static_cast<std::uint16_t>(hms->h);
    r.minute = static_cast<std::uint16_t>(hms->m);
    r.second = static_cast<std::uint16_t>(hms->s);
    r.fraction = hms->ms;
    return r;
}

std::optional<Guid> parseGuid(std::string_view text)
{
    // The length test keeps the indexes below in range: the last hex pair is at 35 and 36, before
    // the brace at 37.
    if (text.size() != 38 || text.front() != '{' || text.back() != '}')
        return std::nullopt;
    // Text position of each byte's first hex digit, in text order.
    static constexpr int positions[16] = {1, 3, 5, 7, 10, 12, 15, 17, 20, 22, 25, 27, 29, 31, 33, 35};
    // Where each text byte goes in the stored layout (the first three groups are little-endian).
    static constexpr int stored[16] = {3, 2, 1, 0, 5, 4, 7, 6, 8, 9, 10, 11, 12, 13, 14, 15};
    for (int dash : {9, 14, 19, 24})
        if (text[static_cast<std::size_t>(dash)] != '-')
            return std::nullopt;
    auto hex = [](char c) -> int {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        return -1;
    };
    Guid g;
    for (int i = 0; i < 16; ++i) {
        const int hi = hex(text[static_cast<std::size_t>(positions[i])]);
        const int lo = hex(text[static_cast<std::size_t>(positions[i] + 1)]);
        if (hi < 0 || lo < 0)
            return std::nullopt;
        // The first pair in the text, at position 1, goes to stored byte 3, matching the order
        // formatGuid prints.
        g.bytes[static_cast<std::size_t>(stored[i])] = static_cast<std::uint8_t>(hi * 16 + lo);
    }
    return g;
}

} // namespace solbargo::payload
