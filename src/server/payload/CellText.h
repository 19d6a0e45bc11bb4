#pragma once

#include "server/payload/CellValue.h"

#include <optional>
#include <string>
#include <string_view>

namespace solbargo::payload {

// Text forms of date, time and GUID values: "YYYY-MM-DD", "hh:mm:ss.zzz",
// "YYYY-MM-DDThh:mm:ss.zzz", "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}".
std::string formatDate(Date value);
std::string formatTime(Time value);
std::string formatDateTime(DateTime value);
std::string formatDateTimeStamp(const DateTimeStamp &value);
std::string formatGuid(const Guid &value);

// The parsers take the forms above; date-times also take a space for the "T" and may leave
// out the milliseconds or the whole time. nullopt when the text is not such a value.
std::optional<Date> parseDate(std::string_view text);
std::optional<Time> parseTime(std::string_view text);
std::optional<DateTime> parseDateTime(std::string_view text);
std::optional<DateTimeStamp> parseDateTimeStamp(std::string_view text);
std::optional<Guid> parseGuid(std::string_view text);

// Proleptic Gregorian calendar on the day numbers of Date.
std::int64_t dayNumber(std::int64_t year, unsigned month, unsigned day);
void civilDate(std::int64_t dayNumber, std::int64_t &year, unsigned &month, unsigned &day);

inline constexpr std::int64_t kMsPerDay = 86'400'000;

} // namespace solbargo::payload
