#pragma once

#include "basket/BasketLine.h"
#include "catalogue/Article.h"

namespace solbargo {

// One of an article, at the price the customer was shown; `category` is the one whose list
// shows it, when known.
BasketLine basketLineOf(const Article &article, std::optional<Category> category = std::nullopt);

} // namespace solbargo
