#pragma once

#include "app/list/ItemLayout.h"

namespace solbargo {

// The parts of an article of the catalogue list.
enum class ArticlePart {
    Designation,
    Reference,
    Stock,
    UnitPrice,
    SheetMark, // "[ FT ]" when the article has a technical sheet
    Photo, // the camera, crossed out when the article has no photo: a tap shows the photo
    Sheet, // the sheet icon: a tap opens the technical sheet
    Basket, // the basket icon: a tap opens the article's detail page
};

// The parts of a line of the basket.
enum class BasketPart {
    Designation,
    Reference,
    LineTotal,
    UnitPrice,
    Delete, // the bin: a tap asks to delete the line
    Quantity, // the basket icon: a tap opens the detail page to change the quantity
    QuantityText,
    BeyondStock, // said when the quantity passes the stock
};

// The parts of an article found by the catalogue search.
enum class SearchResultPart {
    Category,
    Designation,
    Reference,
    Stock,
    UnitPrice,
    Basket, // the basket icon: a tap opens the article's detail page
};

// The parts of an article ordered before.
enum class BoughtPart {
    Designation,
    Reference,
    LastOrder, // the last quantity, unit price and date
    Basket, // the basket icon: a tap opens the article's detail page at today's price
};

// An article of the catalogue list, 120 high.
ItemLayout articleItemLayout();
// An article found by the catalogue search, with its category, 110 high.
ItemLayout searchResultLayout();
// A line of the basket, 90 high.
ItemLayout basketLineLayout();
// An article ordered before, 96 high.
ItemLayout boughtArticleLayout();

} // namespace solbargo
