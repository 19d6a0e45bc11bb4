#pragma once

#include "catalogue/Category.h"

#include <QString>

#include <optional>

namespace solbargo {

// One line of the basket: an article at the unit price the customer was shown, and how many
// of it. Texts are made from these values only where they are shown.
struct BasketLine {
    QString reference;
    QString designation;
    QString stockText; // as the list showed it when the line was made
    std::optional<double> stock; // the real stock, when the customer is told it
    double unitPrice = 0;
    int quantity = 1;
    // The category whose list holds the article, when known: its list is read again to check
    // the price before an order.
    std::optional<Category> category;

    double total() const { return unitPrice * quantity; }
    // Ordered beyond the stock: allowed (the distributor may order it in), and said.
    bool beyondStock() const { return stock && quantity > *stock; }
};

// "Qté: <quantity>".
QString quantityText(int quantity);

// The stock text, with "— commande au-delà du stock" when the quantity passes the stock.
QString stockNotice(const BasketLine &line);

} // namespace solbargo
