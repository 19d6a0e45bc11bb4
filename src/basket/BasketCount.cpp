/*
 * Words the number of basket lines for display; zero or less reads as empty, and %n lets the
 * translation choose the plural form.
 */
#include "basket/BasketCount.h"

#include <QCoreApplication>

namespace solbargo {

QString basketCountText(int lineCount)
{
    if (lineCount <= 0)
        return QCoreApplication::translate("solbargo::BasketCount", "Panier vide");
    return QCoreApplication::translate("solbargo::BasketCount", "%n Item(s) dans le panier", nullptr, lineCount);
}

} // namespace solbargo
