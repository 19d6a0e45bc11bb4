/*
 * Holds decimal numbers exactly, as a sign, a row of ASCII digits and a scale that counts the
 * digits after the point. The ways of building one shown here end in fromDigits, which keeps at
 * least as many digits as the scale, and the conversions rely on that when they split whole part
 * and fraction. Trailing zeros of the fraction are kept as given and dropped only on a trimmed
 * copy.
 */
#include "server/payload/Decimal.h"

#include <charconv>

namespace solbargo::payload {

// The value is units divided by ten to the scale: -12345 with scale 2 is -123.45. The scale must
// be one that fromDigits accepts, because its result is dereferenced directly.
Decimal Decimal::fromScaled(std::int64_t units, int scale)
{
    // The magnitude as unsigned so that INT64_MIN has one.
    const std::uint64_t magnitude =
        units < 0 ? 0 - static_cast<std::uint64_t>(units) : static_cast<std::uint64_t>(units);
    // The largest 64-bit magnitude has 20 digits, so it fits.
    char buffer[24];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, magnitude).ptr;
    return *fromDigits(units < 0, std::string_view(buffer, static_cast<std::size_t>(end - buffer)), scale);
}

std::optional<Decimal> Decimal::fromDigits(bool negative, std::string_view digits, int scale)
{
    if (scale < 0 || scale > kMaxDigits)
        return std::nullopt;
    for (char c : digits)
        if (c < '0' || c > '9')
            return std::nullopt;
    // Drop leading zeros of the integer part only.
    const auto scaleSize = static_cast<std::size_t>(scale);
    // Runs before the length check, so surplus leading zeros do not use up room. "007" with scale
    // 2 becomes "07", which is 0.07, and "0" with scale 0 leaves no digits at all, a valid zero.
    while (digits.size() > scaleSize && digits.front() == '0')
        digits.remove_prefix(1);
    Decimal d;
    // Fills up a short fraction: "5" with scale 3 is stored as "005", which is 0.005.
    const std::size_t pad = digits.size() < scaleSize ? scaleSize - digits.size() : 0;
    if (digits.size() + pad > kMaxDigits)
        return std::nullopt;
    for (std::size_t i = 0; i < pad; ++i)
        d.m_digits[i] = '0';
    digits.copy(d.m_digits.data() + pad, digits.size());
    d.m_count = static_cast<std::uint8_t>(digits.size() + pad);
    d.m_scale = static_cast<std::uint8_t>(scale);
    d.m_negative = negative;
    return d;
}

std::optional<Decimal> Decimal::parse(std::string_view text)
{
    bool negative = false;
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    const auto dot = text.find('.');
    const std::string_view whole = text.substr(0, dot);
    const std::string_view fraction = dot == std::string_view::npos ? std::string_view() : text.substr(dot + 1);
    // Accepts ".5" but neither a bare sign nor "5.". A second point or an exponent is left among
    // the digits, where fromDigits refuses it.
    if (whole.empty() && fraction.empty())
        return std::nullopt;
    if (dot != std::string_view::npos && fraction.empty())
        return std::nullopt;
    std::string digits;
    digits.reserve(whole.size() + fraction.size());
    digits.append(whole).append(fraction);
    return fromDigits(negative, digits, static_cast<int>(fraction.size()));
}

bool Decimal::isZero() const
{
    for (std::size_t i = 0; i < m_count; ++i)
        if (m_digits[i] != '0')
            return false;
    return true;
}

Decimal Decimal::trimmed() const
{
    Decimal d = *this;
    // Stops at the decimal point: 1.500 becomes 1.5, but 100 stays 100. The last digit exists
    // because the count is never below the scale.
    while (d.m_scale > 0 && d.m_digits[d.m_count - 1] == '0') {
        --d.m_scale;
        --d.m_count;
    }
    return d;
}

std::string Decimal::toString() const
{
    const Decimal d = trimmed();
    std::string out;
    if (d.negative())
        out.push_back('-');
    // For "-0.050" the trimmed digits are "05" with scale 2, so there is no whole part; a "0" is
    // written for it and the result is "-0.05".
    const std::size_t wholeCount = d.m_count - d.m_scale;
    if (wholeCount == 0)
        out.push_back('0');
    else
        out.append(d.m_digits.data(), wholeCount);
    if (d.m_scale > 0) {
        out.push_back('.');
        out.append(d.m_digits.data() + wholeCount, d.m_scale);
    }
    return out;
}

double Decimal::toDouble() const
{
    // Up to 15 digits and a scale up to 22, the digits and the power of ten are both exact
    // doubles, and one division rounds correctly: the value from_chars gives, without a text.
    constexpr std::size_t ExactDigits = 15;
    constexpr int ExactPowers = 22;
    if (m_count <= ExactDigits && m_scale <= ExactPowers) {
        std::uint64_t units = 0;
        for (std::size_t i = 0; i < m_count; ++i)
            units = units * 10 + static_cast<unsigned>(m_digits[i] - '0');
        // For 12.50 the units are 1250 and the power is 100, which gives 12.5.
        double power = 1;
        for (int i = 0; i < m_scale; ++i)
            power *= 10;
        const double magnitude = double(units) / power;
        return negative() ? -magnitude : magnitude;
    }
    // from_chars rounds the decimal text correctly and, unlike strtod, ignores the C
    // library's locale (a French one would stop at the ".").
    const std::string text = toString();
    double value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

std::optional<std::int64_t> Decimal::toScaled(int scale) const
{
    // Trimmed first so that only digits that matter count: 1.500 fits scale 1, while 1.25 does not
    // and gives nullopt instead of being rounded.
    const Decimal d = trimmed();
    if (d.m_scale > scale)
        return std::nullopt;
    std::uint64_t magnitude = 0;
    auto push = [&magnitude](unsigned digit) {
        // Tested before multiplying, since the unsigned product would wrap silently.
        if (magnitude > (UINT64_MAX - digit) / 10)
            return false;
        magnitude = magnitude * 10 + digit;
        return true;
    };
    for (std::size_t i = 0; i < d.m_count; ++i)
        if (!push(static_cast<unsigned>(d.m_digits[i] - '0')))
            return std::nullopt;
    // Zeros make up the missing scale: 12.5 at scale 4 goes from 125 to 125000.
    for (int i = d.m_scale; i < scale; ++i)
        if (!push(0))
            return std::nullopt;
    // A negative number may reach 2^63, one more than a positive one. The unsigned subtraction
    // below turns that magnitude into INT64_MIN without signed overflow.
    const std::uint64_t limit = d.negative() ? static_cast<std::uint64_t>(INT64_MAX) + 1 : INT64_MAX;
    if (magnitude > limit)
        return std::nullopt;
    return d.negative() ? static_cast<std::int64_t>(0 - magnitude) : static_cast<std::int64_t>(magnitude);
}

bool Decimal::operator==(const Decimal &other) const
{
    // Compares by value, so 1.50 equals 1.5. Comparing digits is enough because fromDigits has
    // already removed surplus leading zeros.
    const Decimal a = trimmed();
    const Decimal b = other.trimmed();
    return a.negative() == b.negative() && a.m_scale == b.m_scale && a.digits() == b.digits();
}

} // namespace solbargo::payload
