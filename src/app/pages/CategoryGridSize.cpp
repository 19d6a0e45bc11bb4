#include "app/pages/CategoryGridSize.h"

namespace solbargo {

QSizeF categoryGridSize(int windowWidth, int windowHeight, qreal topBannerHeight, qreal bottomBannerHeight)
{
    // Sizes are kept in single precision, as the window's layout stores them.
    const float height = static_cast<float>(windowHeight - topBannerHeight - bottomBannerHeight);
    return {static_cast<float>(windowWidth - 20), height};
}

} // namespace solbargo
