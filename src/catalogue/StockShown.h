#pragma once

namespace solbargo {

// Whether the list shows the real stock (a customer) or a number drawn anew at each fill
// (a guest, who is not told the distributor's stock).
enum class StockShown { Real, Drawn };

} // namespace solbargo
