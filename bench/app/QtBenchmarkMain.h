#pragma once

#include <functional>

// For a benchmark whose windows must go before the Qt application does: `cleanup` runs after
// the last benchmark, while the application is still there.
void runBeforeQtQuits(std::function<void()> cleanup);
