#pragma once

#include <QSizeF>

namespace solbargo {

// The size of the category grid for a window of the given outer size: 20 narrower than the
// window, and as high as what the logo banner and the scrolling banner leave.
QSizeF categoryGridSize(int windowWidth, int windowHeight, qreal topBannerHeight, qreal bottomBannerHeight);

} // namespace solbargo
