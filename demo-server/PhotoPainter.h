#pragma once

#include <string>

namespace solbargo::demo {

// The kinds of pictogram, one per category tile.
enum class PhotoKind { Cable, Fibre, Electrical, Audiovisual, Connectivity, Multimedia, Network, Surveillance, Other };

// Draws the product photo of one article: a pictogram of its kind on a shaded background,
// varied by `variant` so that neighbouring articles differ. Returns PNG bytes. Needs no
// display: the picture is painted into a QImage.
std::string paintProductPhoto(PhotoKind kind, int variant);

} // namespace solbargo::demo
