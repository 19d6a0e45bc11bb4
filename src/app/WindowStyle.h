#pragma once

class QWidget;

namespace solbargo {

// The application's look on its window: the dark style sheet that draws every control, the
// base font, and a dark ground behind the pages.
void applyWindowStyle(QWidget &window);

} // namespace solbargo
