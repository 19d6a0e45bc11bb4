/*
 * Turns a catalogue article into a basket line, its price passed through shownAmount; the quantity
 * stays at its default of 1, so a caller replacing a line must put the old quantity back.
 */
#include "basket/ArticleToBasket.h"

#include "common/AmountText.h"

namespace solbargo {

BasketLine basketLineOf(const Article &article, std::optional<Category> category)
{
    return {.reference = article.reference,
            .designation = article.designation,
            .stockText = article.stockText,
            .stock = article.stock,
            .unitPrice = shownAmount(article.unitPrice),
            .category = category};
}

} // namespace solbargo
