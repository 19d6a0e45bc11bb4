#pragma once

#include <QChar>
#include <QString>

namespace solbargo {

// The general number form of the business server's platform: at most 15 significant
// digits, no trailing zeros, and an exponent written "E" with no sign padding
// ("1E-5", "1.23456789012346E15") when the decimal exponent is below -4 or from 15 on.
QString generalNumberText(double value, QChar decimalSeparator = QLatin1Char('.'));

// The same form with the separator of the user's locale.
QString localeGeneralNumberText(double value);

} // namespace solbargo
