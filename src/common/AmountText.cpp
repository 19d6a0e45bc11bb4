#include "common/AmountText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

namespace solbargo {

namespace {

constexpr int Precision = 8;
constexpr int Decimals = 2;

// The 15 leading decimal digits of a positive finite value, and how many of them stand
// before the separator. Fifteen digits are all a double holds for sure: they drop the binary
// noise of a product such as 0.7 x 1.35 (0.944999...9), which reads 0.945 as a person and a
// spreadsheet compute it, and is then rounded half up to 0.95.
struct Digits {
    std::string digits;
    int integerDigits = 0;
};

Digits leadingDigits(double magnitude)
{
    char buffer[40];
    const auto written =
        std::to_chars(buffer, buffer + sizeof buffer - 1, magnitude, std::chars_format::scientific, 14);
    *written.ptr = '\0';
    const char *e = std::strchr(buffer, 'e');
    Digits result;
    result.digits.push_back(buffer[0]);
    result.digits.append(buffer + 2, std::size_t(e - buffer - 2));
    result.integerDigits = std::atoi(e + 1) + 1;
    return result;
}

// Keeps `keep` leading digits, rounding half up; nothing is kept when the value is below
// half a unit of the last place asked for.
void roundTo(Digits &d, int keep)
{
    if (keep >= int(d.digits.size()))
        return;
    if (keep < 0) {
        d.digits.clear();
        return;
    }
    const bool up = d.digits[std::size_t(keep)] >= '5';
    d.digits.resize(std::size_t(keep));
    if (!up)
        return;
    int at = keep - 1;
    while (at >= 0 && d.digits[std::size_t(at)] == '9')
        d.digits[std::size_t(at--)] = '0';
    if (at >= 0) {
        ++d.digits[std::size_t(at)];
    } else {
        // All nines: one more digit before the separator, "100..." of the same length.
        d.digits.assign(std::size_t(std::max(keep, 1)), '0');
        d.digits[0] = '1';
        ++d.integerDigits;
    }
}

char digitAt(const Digits &d, int index)
{
    return index >= 0 && index < int(d.digits.size()) ? d.digits[std::size_t(index)] : '0';
}

QString separatorOf(const QLocale &locale)
{
    const QString separator = locale.decimalPoint();
    return separator.isEmpty() ? QStringLiteral(".") : separator;
}

[[noreturn]] void refuse(QStringView text)
{
    throw AmountTextError(
        QStringLiteral("'%1' n'est pas une valeur à virgule flottante correcte").arg(text.toString()).toStdString());
}

} // namespace

QString amountText(double value, const QLocale &locale)
{
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");

    const QString separator = separatorOf(locale);
    Digits d;
    if (value != 0) {
        d = leadingDigits(std::fabs(value));
        roundTo(d, std::min(Precision, d.integerDigits + Decimals));
    }
    if (d.digits.empty())
        return QLatin1Char('0') + separator + QLatin1String("00");

    QString text;
    if (value < 0)
        text += QLatin1Char('-');
    if (d.integerDigits > Precision) {
        // Too wide for fixed point: mantissa without trailing zeros, then the exponent.
        std::string mantissa = d.digits;
        while (mantissa.size() > 1 && mantissa.back() == '0')
            mantissa.pop_back();
        text += QLatin1Char(mantissa[0]);
        if (mantissa.size() > 1)
            text += separator + QLatin1String(mantissa.data() + 1, qsizetype(mantissa.size() - 1));
        text += QLatin1Char('E') + QString::number(d.integerDigits - 1);
        return text;
    }
    if (d.integerDigits <= 0) {
        text += QLatin1Char('0');
    } else {
        for (int i = 0; i < d.integerDigits; ++i)
            text += QLatin1Char(digitAt(d, i));
    }
    text += separator;
    for (int i = 0; i < Decimals; ++i)
        text += QLatin1Char(digitAt(d, d.integerDigits + i));
    return text;
}

double amountValue(QStringView text, const QLocale &locale)
{
    if (text == u"NAN")
        return std::nan("");
    if (text == u"INF")
        return HUGE_VAL;
    if (text == u"-INF")
        return -HUGE_VAL;

    // Sign, digits, the separator and digits, then an optional exponent: nothing else.
    const QString separator = separatorOf(locale);
    std::string plain;
    plain.reserve(std::size_t(text.size()));
    qsizetype at = 0;
    const auto digitsFrom = [&] {
        const std::size_t before = plain.size();
        while (at < text.size() && text[at] >= u'0' && text[at] <= u'9')
            plain.push_back(char(text[at++].unicode()));
        return plain.size() > before;
    };
    if (at < text.size() && text[at] == u'-')
        plain.push_back(char(text[at++].unicode()));
    bool any = digitsFrom();
    if (text.sliced(at).startsWith(separator)) {
        at += separator.size();
        plain.push_back('.');
        any = digitsFrom() || any;
    }
    if (!any)
        refuse(text);
    if (at < text.size() && text[at] == u'E') {
        plain.push_back(text[at++].toLatin1());
        if (at < text.size() && text[at] == u'-')
            plain.push_back(char(text[at++].unicode()));
        if (!digitsFrom())
            refuse(text);
    }
    if (at != text.size())
        refuse(text);

    double value = 0;
    const auto parsed = std::from_chars(plain.data(), plain.data() + plain.size(), value);
    if (parsed.ec != std::errc() || parsed.ptr != plain.data() + plain.size())
        refuse(text);
    return value;
}

double shownAmount(double value)
{
    return amountValue(amountText(value, QLocale::c()), QLocale::c());
}

QString unitPriceText(double unitPrice, const QLocale &locale)
{
    return QStringLiteral("P.U: ") + amountText(unitPrice, locale) + QStringLiteral(" €");
}

QString basketTotalText(double amount, const QLocale &locale)
{
    return QStringLiteral("Total ") + excludingTaxText(amount, locale);
}

QString excludingTaxText(double amount, const QLocale &locale)
{
    return QStringLiteral("HT: ") + amountText(amount, locale) + QStringLiteral(" €");
}

} // namespace solbargo
