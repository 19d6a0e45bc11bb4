#include "basket/BasketCount.h"

namespace solbargo {

QString basketCountText(int lineCount)
{
    if (lineCount <= 0)
        return QStringLiteral("Panier vide");
    return QString::number(lineCount) + QStringLiteral(" Item(s) dans le panier");
}

} // namespace solbargo
