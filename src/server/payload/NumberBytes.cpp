/*
 * Converts between stored number bytes and values: 80-bit floats to and from double, packed BCD to
 * and from Decimal. The functions share no state. BCD reading takes two steps: bcdFault must
 * return an empty text before bcdToDecimal sees the same bytes, because the second step indexes
 * and dereferences without checks. decimalToBcd checks its own arguments and answers nullopt
 * instead.
 */
#include "server/payload/NumberBytes.h"

#include <bit>
#include <cmath>
#include <cstring>

namespace solbargo::payload {

double extendedToDouble(const unsigned char *bytes)
{
    std::uint64_t mantissa;
    // Copied in host byte order, while the exponent is put together low byte first, so the two
    // agree on a little-endian host.
    std::memcpy(&mantissa, bytes, 8);
    const unsigned signExponent = bytes[8] | (bytes[9] << 8);
    const bool negative = (signExponent & 0x8000) != 0;
    const int exponent = static_cast<int>(signExponent & 0x7FFF);
    double magnitude;
    // With all exponent bits set, the shift drops the explicit integer bit and the fraction alone
    // picks infinity or NaN. Otherwise the mantissa is an integer with 63 fraction bits: 1.0 is
    // 2^63 with exponent 16383, scaled by 2^-63.
    if (exponent == 0x7FFF)
        magnitude = (mantissa << 1) == 0 ? HUGE_VAL : std::nan("");
    else // a denormal (exponent 0) is scaled as exponent 1
        magnitude = std::ldexp(static_cast<double>(mantissa), (exponent == 0 ? 1 : exponent) - 16383 - 63);
    return negative ? -magnitude : magnitude;
}

void doubleToExtended(double value, unsigned char *bytes)
{
    const auto bits = std::bit_cast<std::uint64_t>(value);
    const bool negative = (bits >> 63) != 0;
    const int exponent = static_cast<int>((bits >> 52) & 0x7FF);
    const std::uint64_t fraction = bits & ((std::uint64_t(1) << 52) - 1);
    // Zero matches no branch below and keeps these values, so its sign bit is all that can be set.
    std::uint64_t mantissa = 0;
    int extendedExponent = 0;
    if (exponent == 0x7FF) {
        extendedExponent = 0x7FFF;
        mantissa = (std::uint64_t(1) << 63) | (fraction << 11);
    } else if (exponent != 0) {
        // Changes the exponent bias and makes the implicit leading 1 explicit: 1.5 gets exponent
        // 16383 and mantissa 0xC000000000000000.
        extendedExponent = exponent - 1023 + 16383;
        mantissa = (std::uint64_t(1) << 63) | (fraction << 11);
    } else if (fraction != 0) {
        // Double denormal: normal in extended precision.
        const int shift = std::countl_zero(fraction);
        // Moves the highest set bit to bit 63. The smallest denormal, fraction 1, shifts by 63 and
        // gets exponent 15309.
        mantissa = fraction << shift;
        extendedExponent = -1074 + 63 - shift + 16383;
    }
    std::memcpy(bytes, &mantissa, 8);
    const unsigned signExponent = static_cast<unsigned>(extendedExponent) | (negative ? 0x8000u : 0u);
    bytes[8] = static_cast<unsigned char>(signExponent & 0xFF);
    bytes[9] = static_cast<unsigned char>(signExponent >> 8);
}

std::string bcdFault(std::string_view stored)
{
    if (stored.size() < 2)
        return "BCD value shorter than 2 bytes";
    const auto count = static_cast<unsigned char>(stored[0]);
    const auto flags = static_cast<unsigned char>(stored[1]);
    // Bounds the loop below: 5 digits need 3 packed bytes, so at least 5 bytes in all. Surplus
    // bytes are accepted.
    if (count > Decimal::kMaxDigits || count > 2 * (stored.size() - 2))
        return "BCD value of " + std::to_string(count) + " digits in " + std::to_string(stored.size()) + " bytes";
    if ((flags & 0x40) != 0)
        return "BCD value with the special flag";
    for (unsigned i = 0; i < count; ++i) {
        const auto byte = static_cast<unsigned char>(stored[2 + i / 2]);
        if (((i % 2 == 0) ? byte >> 4 : byte & 15) > 9)
            return "BCD value with a nibble that is not a digit";
    }
    return {};
}

// The bytes 05 82 12 34 50 give -123.45: 5 digits, sign bit set, scale 2, and the last low nibble
// is ignored.
Decimal bcdToDecimal(std::string_view stored)
{
    const auto count = static_cast<unsigned char>(stored[0]);
    const auto flags = static_cast<unsigned char>(stored[1]);
    char digits[Decimal::kMaxDigits];
    for (unsigned i = 0; i < count; ++i) {
        const auto byte = static_cast<unsigned char>(stored[2 + i / 2]);
        digits[i] = static_cast<char>('0' + ((i % 2 == 0) ? byte >> 4 : byte & 15));
    }
    return *Decimal::fromDigits((flags & 0x80) != 0, std::string_view(digits, count), flags & 0x3F);
}

std::optional<std::string> decimalToBcd(const Decimal &value, int precision)
{
    // Zero keeps one digit.
    const std::string_view digits = value.digits().empty() ? std::string_view("0") : value.digits();
    const std::size_t fractionBytes = static_cast<std::size_t>(precision + 1) / 2;
    // The scale has six bits in the flags byte, hence the limit of 63.
    if (precision < 1 || precision > Decimal::kMaxDigits || digits.size() > static_cast<std::size_t>(precision)
        || value.scale() > 63)
        return std::nullopt;
    // The zero fill matters: digits are OR-ed in from the left, and unused nibbles stay 0.
    std::string out(2 + fractionBytes, '\0');
    out[0] = static_cast<char>(digits.size());
    out[1] = static_cast<char>(value.scale() | (value.negative() ? 0x80 : 0));
    for (std::size_t i = 0; i < digits.size(); ++i) {
        const unsigned d = static_cast<unsigned>(digits[i] - '0');
        out[2 + i / 2] = static_cast<char>(out[2 + i / 2] | (i % 2 == 0 ? d << 4 : d));
    }
    return out;
}

} // namespace solbargo::payload
