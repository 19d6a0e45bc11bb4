#include "catalogue/ArticlePrice.h"

namespace solbargo {

double unitPrice(double customerPrice, double purchasePrice, double coefficient, double listPrice)
{
    // Written as "greater than" so that a value that is not a number fails like a missing one.
    if (customerPrice > 0)
        return customerPrice;
    if (purchasePrice > 0 && coefficient > 0)
        return purchasePrice * coefficient;
    return listPrice;
}

} // namespace solbargo
