#pragma once

#include <string>

namespace solbargo::demo {

// The kinds of pictogram, one per category tile.
enum class PhotoKind { Cable, Fibre, Electrical, Audiovisual, Connectivity, Multimedia, Network, Surveillance, Other };

// Draws the product photo of one article: a pictogram of its kind on a shaded background,
// varied by `variant` so that neighbouring articles differ. Returns PNG bytes. Needs no
// display: the picture is painted into a QImage.
std::string paintProductPhoto(PhotoKind kind, int variant);

// The banner at the top of a purchase order mail: "SOLBARGO" and its tagline on the brand's
// colours, with a few of the pictograms, 1200 x 240, as PNG bytes. Draws text, so it needs
// a QGuiApplication (the offscreen platform will do).
std::string paintOrderBanner();

} // namespace solbargo::demo
