#pragma once

#include "ItemLayout.h"

namespace solbargo {

// An article of the catalogue list, 120 high.
ItemLayout articleItemLayout();
// A line of the basket, 90 high.
ItemLayout basketLineLayout();

} // namespace solbargo
