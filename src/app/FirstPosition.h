#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

namespace solbargo {

// Where the window first goes on a screen whose free part (without panels) is `available`:
// centred on it, but where the window is taller or wider than that part, against its top or
// left edge, so that the title bar stays on the screen and the window can be moved (at a
// scale of 2 a laptop's screen is smaller than the window).
QPoint firstPosition(QSize window, const QRect &available);

} // namespace solbargo
