#pragma once

#include "server/payload/Decimal.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace solbargo::payload {

// x87 80-bit extended precision: 64-bit mantissa with explicit integer bit, 15-bit exponent.
double extendedToDouble(const unsigned char *bytes);
void doubleToExtended(double value, unsigned char *bytes);

// A stored BCD value (after its length byte): digit count, a byte with sign 0x80, special
// 0x40 and the scale in the low 6 bits, then packed digits, high nibble first.
// The error text when the bytes are not such a value, or empty when they are.
std::string bcdFault(std::string_view stored);
Decimal bcdToDecimal(std::string_view stored); // stored must have no fault
// The stored bytes for `value` in a column of that precision: 2 + (precision + 1) / 2 bytes.
// nullopt when the digits do not fit.
std::optional<std::string> decimalToBcd(const Decimal &value, int precision);

} // namespace solbargo::payload
