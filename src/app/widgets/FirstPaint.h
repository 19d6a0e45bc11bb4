#pragma once

#include <functional>

class QWidget;

namespace solbargo {

// Runs `then` once, from the event loop, after the widget's first paint: for work that can
// wait until something is on screen.
void afterFirstPaint(QWidget *widget, std::function<void()> then);

} // namespace solbargo
