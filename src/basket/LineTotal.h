#pragma once

#include <QLocale>
#include <QString>

#include <stdexcept>

namespace solbargo {

// A quantity or price text that does not convert; the window's own texts always do.
class BasketTextError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

// "Qté: " + the quantity as the spin box shows it.
QString quantityText(const QString &quantity);
// The quantity of a line's quantity text: every "Qté: " removed.
QString quantityOf(const QString &quantityText);

// "HT: " + unit price x quantity + " €". The unit price is read back from its text
// ("P.U: <amount> €") with the locale it was written in, the quantity is an integer text;
// throws BasketTextError when either does not convert.
QString lineTotalText(const QString &unitPriceText, const QString &quantity, const QLocale &locale = QLocale());

} // namespace solbargo
