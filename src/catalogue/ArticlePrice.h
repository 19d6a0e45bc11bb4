#pragma once

namespace solbargo {

// The customer's unit price of an article: their own sales price when there is one, else
// the purchase price times their coefficient when both are set, else the list price
// whatever it is. Only values above zero count as set; a missing value reads as 0.
double unitPrice(double customerPrice, double purchasePrice, double coefficient, double listPrice);

} // namespace solbargo
