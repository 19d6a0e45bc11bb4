#pragma once

#include <QString>

namespace solbargo {

// The status text of the basket page: "Panier vide", or "<n> Item(s) dans le panier".
QString basketCountText(int lineCount);

} // namespace solbargo
