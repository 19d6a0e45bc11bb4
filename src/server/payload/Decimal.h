#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace solbargo::payload {

// An exact decimal number of up to 64 digits: the value of dtCurrency, dtBCD and dtFmtBCD.
class Decimal {
public:
    static constexpr int kMaxDigits = 64;

    Decimal() = default;
    // units / 10^scale, e.g. a Currency value is (units, 4).
    static Decimal fromScaled(std::int64_t units, int scale);
    // ASCII digits, most significant first, of which the last `scale` are decimals.
    // nullopt when a character is not a digit or there are too many digits.
    static std::optional<Decimal> fromDigits(bool negative, std::string_view digits, int scale);
    // "-123.45", "+7", "0.5", ".5"; no exponent.
    static std::optional<Decimal> parse(std::string_view text);

    bool negative() const { return m_negative && !isZero(); }
    int scale() const { return m_scale; }
    // Digits without leading zeros in the integer part; at least `scale` of them.
    std::string_view digits() const { return {m_digits.data(), m_count}; }
    bool isZero() const;

    // Shortest exact text: "123456.78", "9851", "-0.5", "0".
    std::string toString() const;
    double toDouble() const;
    // The value times 10^scale when that is a whole number within int64.
    std::optional<std::int64_t> toScaled(int scale) const;
    // Same value with trailing decimal zeros removed.
    Decimal trimmed() const;

    bool operator==(const Decimal &other) const;

private:
    std::array<char, kMaxDigits> m_digits{};
    std::uint8_t m_count = 0;
    std::uint8_t m_scale = 0;
    bool m_negative = false;
};

} // namespace solbargo::payload
