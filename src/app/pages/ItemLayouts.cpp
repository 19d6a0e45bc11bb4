/*
 * Describes, as plain data, where each part of a list row lies and how it looks, for four kinds of
 * row. Small helpers build an ItemObject for a text or an image, others add a style to it, and
 * each layout function gathers the results with a row height and the common font size. Nothing is
 * drawn here and no state is kept: every call builds a new layout. Rectangles are x, y, width,
 * height within the row.
 */
#include "app/pages/ItemLayouts.h"

#include "app/Colours.h"

namespace solbargo {

namespace {

constexpr Qt::Alignment Leading = Qt::AlignLeading | Qt::AlignVCenter;
constexpr Qt::Alignment LeadingTop = Qt::AlignLeading | Qt::AlignTop;
constexpr int FontPixelSize = 13;

// The part is stored as a bare number, which has a meaning only within its own enum: 2 is Stock in
// ArticlePart but Reference in SearchResultPart.
template <typename Part> ItemObject text(Part part, QRectF rect, Qt::Alignment alignment, QRgb colour)
{
    ItemObject object;
    object.part = int(part);
    object.rect = rect;
    object.alignment = alignment;
    // fromRgba keeps the alpha of the colour, which the plain QColor(QRgb) constructor would
    // ignore.
    object.color = QColor::fromRgba(colour);
    return object;
}

// The style helpers take the object by value and return it changed, so they can be nested around
// text() inside an initialiser list.
ItemObject bold(ItemObject object)
{
    object.bold = true;
    return object;
}

// The reference: bold, wrapped, cut at a character when it still does not fit.
ItemObject reference(ItemObject object)
{
    object.bold = true;
    object.wordWrap = true;
    object.trimAtCharacter = true;
    return object;
}

// A designation: wrapped on the box's lines, then "…" at a word.
ItemObject twoLines(ItemObject object)
{
    // The number of lines comes from the height of the box, not from here: the boxes 36 or 38 high
    // have room for two lines of 13-pixel text.
    object.wordWrap = true;
    return object;
}

template <typename Part> ItemObject image(Part part, QRectF rect)
{
    ItemObject object;
    object.part = int(part);
    object.kind = ItemObject::Kind::Image;
    object.rect = rect;
    return object;
}

} // namespace

// The lowest part is the photo, which ends at 28 + 85 = 113 of the 120. A part that is moved or
// enlarged must stay within the row height.
ItemLayout articleItemLayout()
{
    using P = ArticlePart;
    return ItemLayout(120, FontPixelSize,
                      {
                          twoLines(text(P::Designation, {112, 8, 240, 38}, LeadingTop, colour::Yellow)),
                          reference(text(P::Reference, {8, 4, 95, 24}, Leading, colour::White)),
                          bold(text(P::Stock, {112, 60, 87, 24}, Leading, colour::Antiquewhite)),
                          bold(text(P::UnitPrice, {112, 88, 135, 24}, Leading, colour::Beige)),
                          bold(text(P::SheetMark, {277, 88, 71, 24}, Leading, colour::Aqua)),
                          image(P::Photo, {0, 28, 111, 85}),
                          image(P::Sheet, {277, 54, 36, 36}),
                          image(P::Basket, {214, 54, 40, 40}),
                      });
}

// The category takes the top line, so the other parts start at 26. The reference has a box 44 high
// and is aligned to the top, to begin level with the designation when it wraps.
ItemLayout searchResultLayout()
{
    using P = SearchResultPart;
    return ItemLayout(110, FontPixelSize,
                      {
                          bold(text(P::Category, {8, 4, 364, 20}, Leading, colour::Aqua)),
                          twoLines(text(P::Designation, {112, 26, 260, 38}, LeadingTop, colour::Yellow)),
                          reference(text(P::Reference, {8, 26, 100, 44}, LeadingTop, colour::White)),
                          bold(text(P::Stock, {112, 70, 120, 18}, Leading, colour::Antiquewhite)),
                          bold(text(P::UnitPrice, {112, 88, 135, 18}, Leading, colour::Beige)),
                          image(P::Basket, {300, 66, 40, 40}),
                      });
}

ItemLayout basketLineLayout()
{
    using P = BasketPart;
    ItemObject basket = image(P::Quantity, {5, 66, 30, 30});
    // Set on a named object because no helper covers this field; the same goes for the backdrop
    // below.
    basket.stretch = true;
    // A white notice on a crimson ground: readable on a selected line too.
    ItemObject beyondStock =
        bold(text(P::BeyondStock, {240, 70, 127, 24}, Qt::AlignRight | Qt::AlignVCenter, colour::White));
    beyondStock.backdrop = QColor::fromRgba(colour::Crimson);
    return ItemLayout(102, FontPixelSize,
                      {
                          twoLines(text(P::Designation, {5, 30, 265, 36}, LeadingTop, colour::Yellow)),
                          reference(text(P::Reference, {5, 6, 135, 24}, Leading, colour::White)),
                          // Amounts may reach the bin: a large one is not cut.
                          bold(text(P::LineTotal, {145, 6, 128, 24}, Leading, colour::Aquamarine)),
                          bold(text(P::UnitPrice, {120, 70, 118, 24}, Leading, colour::Beige)),
                          image(P::Delete, {275, 12, 50, 50}),
                          basket,
                          bold(text(P::QuantityText, {35, 70, 80, 24}, Leading, colour::Antiquewhite)),
                          beyondStock,
                      });
}

// The texts end at 308 at the latest, which leaves the icon at 320 clear of them. The order of
// this list need not follow the enum, as each object carries its own part number.
ItemLayout boughtArticleLayout()
{
    using P = BoughtPart;
    return ItemLayout(96, FontPixelSize,
                      {
                          reference(text(P::Reference, {8, 6, 260, 22}, Leading, colour::White)),
                          twoLines(text(P::Designation, {8, 30, 290, 36}, LeadingTop, colour::Yellow)),
                          bold(text(P::LastOrder, {8, 70, 300, 20}, Leading, colour::Antiquewhite)),
                          image(P::Basket, {320, 28, 40, 40}),
                      });
}

} // namespace solbargo
