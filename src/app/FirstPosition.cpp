/*
 * Centres the window, then clamps: 640 high on 340 free from y 28, -122 becomes 28.
 */
#include "app/FirstPosition.h"

#include <algorithm>

namespace solbargo {

QPoint firstPosition(QSize window, const QRect &available)
{
    const QPoint centred = available.center() - QRect(QPoint(), window).center();
    return {std::max(centred.x(), available.left()), std::max(centred.y(), available.top())};
}

} // namespace solbargo
