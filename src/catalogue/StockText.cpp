#include "catalogue/StockText.h"

#include <QRandomGenerator>

namespace solbargo {

QString stockText(const QString &quantity)
{
    return QStringLiteral("Stock: ") + quantity;
}

QString guestStockText(QRandomGenerator &random)
{
    return stockText(QString::number(random.bounded(1000)));
}

} // namespace solbargo
