/*
 * Writes a double by rounding it once to 15 significant digits, then placing the separator, zeros
 * or exponent around those digits by hand. The locale variant differs only in the separator it
 * passes.
 */
#include "common/NumberText.h"

#include <QLocale>

#include <charconv>
#include <cmath>
#include <cstring>

namespace solbargo {

QString generalNumberText(double value, QChar decimalSeparator)
{
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
    // Also catches negative zero, which thus gets no sign.
    if (value == 0)
        return QStringLiteral("0");

    // Round to 15 significant digits: "d.dddddddddddddde[+-]x", whatever the C locale.
    char buffer[40];
    const auto written =
        std::to_chars(buffer, buffer + sizeof buffer - 1, std::fabs(value), std::chars_format::scientific, 14);
    *written.ptr = '\0';
    char *e = std::strchr(buffer, 'e');
    int exponent = 0;
    // from_chars() accepts a minus sign but not a plus, so a plus is stepped over.
    std::from_chars(e + (e[1] == '+' ? 2 : 1), written.ptr, exponent);
    QByteArray digits;
    digits.append(buffer[0]);
    digits.append(buffer + 2, int(e - buffer - 2));
    while (digits.size() > 1 && digits.endsWith('0'))
        digits.chop(1);

    QString text;
    if (value < 0)
        text += QLatin1Char('-');
    // The exponent is the one after rounding: 999999999999999.9 becomes 1.00000000000000e+15 and
    // is written "1E15".
    if (exponent < -4 || exponent >= 15) {
        text += QLatin1Char(digits[0]);
        if (digits.size() > 1) {
            text += decimalSeparator;
            text += QLatin1String(digits.mid(1));
        }
        text += QLatin1Char('E') + QString::number(exponent);
    } else if (exponent < 0) {
        // 0.00012 has exponent -4 and digits "12": three zeros go after the separator.
        text += QLatin1Char('0') + decimalSeparator + QString(-exponent - 1, QLatin1Char('0')) + QLatin1String(digits);
    } else {
        const int integerDigits = exponent + 1;
        QByteArray integerPart = digits.left(integerDigits);
        // Puts back zeros trimmed above: 1500 has digits "15" and exponent 3, so two are added.
        integerPart.append(QByteArray(qMax(0, integerDigits - int(digits.size())), '0'));
        text += QLatin1String(integerPart);
        if (digits.size() > integerDigits)
            text += decimalSeparator + QLatin1String(digits.mid(integerDigits));
    }
    return text;
}

QString localeGeneralNumberText(double value)
{
    const QString separator = QLocale().decimalPoint();
    // Only the first UTF-16 unit of the locale's separator is used, and a point if it has none.
    return generalNumberText(value, separator.isEmpty() ? QLatin1Char('.') : separator.at(0));
}

} // namespace solbargo
