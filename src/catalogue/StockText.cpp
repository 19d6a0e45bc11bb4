/*
 * Builds stock captions by putting the untranslated word before a given quantity or, for guests, a
 * random number below 1000.
 */
#include "catalogue/StockText.h"

#include <QRandomGenerator>

namespace solbargo {

QString stockWord()
{
    return QString::fromUtf8(QT_TRANSLATE_NOOP("solbargo::StockText", "Stock: "));
}

QString stockText(const QString &quantity)
{
    return stockWord() + quantity;
}

QString guestStockText(QRandomGenerator &random)
{
    return stockText(QString::number(random.bounded(1000)));
}

} // namespace solbargo
