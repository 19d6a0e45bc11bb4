#pragma once

#include "basket/BasketLine.h"
#include "catalogue/Article.h"

namespace solbargo {

// One of an article, at the price the customer was shown.
BasketLine basketLineOf(const Article &article);

} // namespace solbargo
