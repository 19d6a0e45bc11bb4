#pragma once

namespace solbargo {

// The pages of the window, in the order they slide: moving to a later page slides forward.
enum class Page {
    Login,
    Categories,
    ArticleList,
    SearchResults,
    ArticleDetail,
    Basket,
    QuickOrder,
    History,
    OrderPreview,
    BoughtBefore,
};

// Where the article detail page was opened from: a category's list, the catalogue search's
// results or the articles ordered before (to add a line), or the basket (to change a line's
// quantity).
enum class DetailOrigin { ArticleList, SearchResults, Basket, BoughtBefore };

} // namespace solbargo
