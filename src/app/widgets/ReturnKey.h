#pragma once

#include <functional>

class QWidget;

namespace solbargo {

// Return (or Enter) in the field does `action` and goes no further. Asked again for the same
// field, the later action replaces the earlier one.
void onReturn(QWidget *field, std::function<void()> action);

// Return takes the focus out of the field, as the keyboard's Done key does on a phone.
void focusOutOnReturn(QWidget *field);

} // namespace solbargo
