#pragma once

#include <QString>

namespace solbargo {

// One line of the basket as its list item holds it: display texts only, read back by
// every later reader (the quantity editor, the order document).
struct BasketLine {
    QString reference;     // Text2
    QString designation;   // Text1
    QString stockText;     // Text3, carried but not drawn
    QString unitPriceText; // Text5, "P.U: <amount> €"
    QString quantityText;  // Text8, "Qté: <quantity>"
    QString totalText;     // Text4, "HT: <amount> €"
};

} // namespace solbargo
