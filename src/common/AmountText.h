#pragma once

#include <QLocale>
#include <QString>

#include <stdexcept>

namespace solbargo {

class AmountTextError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

// An amount as prices and totals are shown: the value taken to 15 significant digits (what
// a double holds for sure, so 0.7 x 1.35 is 0.945), then fixed point with exactly 2 decimals,
// rounded to 8 significant digits (halves away from zero), the locale's decimal separator and
// no grouping. With 9 or more digits before the separator the general exponent form is used
// instead ("1,2345679E8").
QString amountText(double value, const QLocale &locale = QLocale());

// The value of a text written by amountText with the same locale. Throws AmountTextError
// for anything else.
double amountValue(QStringView text, const QLocale &locale = QLocale());

// The amount as its text shows it: what a customer sees is what is counted.
double shownAmount(double value);

// "P.U: <amount> €", a unit price.
QString unitPriceText(double unitPrice, const QLocale &locale = QLocale());
// "HT: <amount> €", an amount excluding tax.
QString excludingTaxText(double amount, const QLocale &locale = QLocale());
// "Total HT: <amount> €", the total of a basket excluding tax.
QString basketTotalText(double amount, const QLocale &locale = QLocale());

} // namespace solbargo
