#include "app/ShownTexts.h"

#include "catalogue/StockText.h"
#include "common/AmountText.h"

#include <QCoreApplication>

namespace solbargo {

QString shownUnitPrice(double unitPrice, const QLocale &locale)
{
    return QCoreApplication::translate("solbargo::ShownTexts", "P.U: %1 €").arg(amountText(unitPrice, locale));
}

QString shownExcludingTax(double amount, const QLocale &locale)
{
    return QCoreApplication::translate("solbargo::ShownTexts", "HT: %1 €").arg(amountText(amount, locale));
}

QString shownBasketTotal(double amount, const QLocale &locale)
{
    return QCoreApplication::translate("solbargo::ShownTexts", "Total HT: %1 €").arg(amountText(amount, locale));
}

QString shownQuantity(int quantity)
{
    return QCoreApplication::translate("solbargo::ShownTexts", "Qté: %1").arg(quantity);
}

QString shownStock(const QString &stockText)
{
    const QString word = stockWord();
    if (!stockText.startsWith(word))
        return stockText;
    return QCoreApplication::translate("solbargo::StockText", word.toUtf8().constData()) + stockText.mid(word.size());
}

QString shownState(PastOrder::State state)
{
    // stateText marks its texts for translation in this context.
    return QCoreApplication::translate("solbargo::PastOrder", stateText(state).toUtf8().constData());
}

} // namespace solbargo
