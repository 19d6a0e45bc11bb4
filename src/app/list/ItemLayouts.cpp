/*
 * Builds the two fixed item layouts, for articles and for basket lines. Small helpers each fill an
 * `ItemObject` and return it, so they can be nested inside the object list, while objects needing
 * an unusual flag are prepared first as locals. The order of each list matters: `ItemLayout`
 * numbers slots by it, and the delegate draws by it.
 */
#include "ItemLayouts.h"

#include "NamedColours.h"

namespace solbargo {

namespace {

constexpr Qt::Alignment Leading = Qt::AlignLeading | Qt::AlignVCenter;
constexpr Qt::Alignment LeadingTop = Qt::AlignLeading | Qt::AlignTop;
constexpr Qt::Alignment Trailing = Qt::AlignTrailing | Qt::AlignVCenter;
constexpr int FontPixelSize = 13;

// The kind is left at its default, Text. `fromRgba` keeps the alpha of `colour`, which the plain
// `QColor(QRgb)` constructor would ignore.
ItemObject text(const char *name, QRectF rect, Qt::Alignment alignment, QRgb colour)
{
    ItemObject object;
    object.name = QLatin1String(name);
    object.rect = rect;
    object.alignment = alignment;
    object.color = QColor::fromRgba(colour);
    return object;
}

// Works on its own copy and returns it, so it can wrap a call to `text` in place.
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

ItemObject image(const char *name, QRectF rect)
{
    ItemObject object;
    object.name = QLatin1String(name);
    object.kind = ItemObject::Kind::Image;
    object.rect = rect;
    return object;
}

} // namespace

ItemLayout articleItemLayout()
{
    // Wraps over its 52 units of height but does not set `trimAtCharacter`, so `fitText` leaves
    // the shortening to `elidedToFit`.
    ItemObject designation = text("Text1", {112, 8, 240, 52}, LeadingTop, cla::Yellow);
    designation.wordWrap = true;
    // Where boxes overlap, the later object is on top and takes the tap: Image8 covers y 54 to 90
    // and Text6 starts at 88, so a tap at (280, 89) lands on Image8.
    return ItemLayout(120, FontPixelSize,
                      {
                          designation,
                          reference(text("Text2", {8, 4, 95, 24}, Leading, cla::White)),
                          bold(text("Text3", {112, 60, 87, 24}, Leading, cla::Antiquewhite)),
                          bold(text("Text4", {198, 87, 57, 24}, Trailing, cla::Crimson)),
                          bold(text("Text5", {112, 88, 135, 24}, Leading, cla::Beige)),
                          bold(text("Text6", {277, 88, 71, 24}, Leading, cla::Aqua)),
                          image("Image7", {0, 28, 111, 85}),
                          image("Image8", {277, 54, 36, 36}),
                          text("Text9", {8, 112, 215, 24}, Leading, cla::Lemonchiffon),
                          text("Text10", {198, 112, 139, 24}, Trailing, cla::Lemonchiffon),
                          image("Image11", {214, 54, 40, 40}),
                      });
}

ItemLayout basketLineLayout()
{
    // Hidden, but still a text object with its own slot, so its value can be set and is part of
    // the search text. It is not painted, read aloud or hit by a tap.
    ItemObject stock = bold(text("Text3", {259, 56, 80, 24}, Leading, cla::Antiquewhite));
    stock.visible = false;
    ItemObject basket = image("Image7", {5, 53, 30, 30});
    // Fills the 30 by 30 box whatever the picture's shape; without this a 60 by 30 picture would
    // be drawn 30 by 15.
    basket.stretch = true;
    return ItemLayout(90, FontPixelSize,
                      {
                          text("Text1", {5, 32, 255, 24}, Leading, cla::Yellow),
                          reference(text("Text2", {5, 8, 95, 24}, Leading, cla::White)),
                          stock,
                          bold(text("Text4", {145, 8, 100, 24}, Leading, cla::Aquamarine)),
                          bold(text("Text5", {145, 56, 100, 24}, Leading, cla::Beige)),
                          image("Image6", {275, 16, 50, 50}),
                          basket,
                          bold(text("Text8", {35, 56, 80, 24}, Leading, cla::Antiquewhite)),
                      });
}

} // namespace solbargo
