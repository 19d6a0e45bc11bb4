#pragma once

#include <QString>

namespace solbargo {

// One line of the basket: an article at the unit price the customer was shown, and how many
// of it. Texts are made from these values only where they are shown.
struct BasketLine {
    QString reference;
    QString designation;
    QString stockText; // as the list showed it when the line was made
    double unitPrice = 0;
    int quantity = 1;

    double total() const { return unitPrice * quantity; }
};

// "Qté: <quantity>".
QString quantityText(int quantity);

} // namespace solbargo
