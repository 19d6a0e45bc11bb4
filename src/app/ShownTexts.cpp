/*
 * Turns amounts, quantities, stock texts and order states into translated strings for display.
 * Amounts go through amountText with the given locale, then into a translated pattern. The free
 * functions for unit price and stock build a ShownArticleTexts for a single call; filling a long
 * list is cheaper with one object kept for all its rows.
 */
#include "app/ShownTexts.h"

#include "catalogue/StockText.h"
#include "common/AmountText.h"

#include <QCoreApplication>

namespace solbargo {

QString shownUnitPrice(double unitPrice, const QLocale &locale)
{
    return ShownArticleTexts(locale).unitPrice(unitPrice);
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
    return ShownArticleTexts().stock(stockText);
}

QString shownState(PastOrder::State state)
{
    // stateText marks its texts for translation in this context.
    return QCoreApplication::translate("solbargo::PastOrder", stateText(state).toUtf8().constData());
}

// m_shownStockWord is made from m_stockWord, so the header must keep declaring m_stockWord first:
// members are initialised in declaration order.
ShownArticleTexts::ShownArticleTexts(const QLocale &locale)
    : m_locale(locale),
      m_unitPriceFormat(QCoreApplication::translate("solbargo::ShownTexts", "P.U: %1 €")),
      m_stockWord(stockWord()),
      m_shownStockWord(QCoreApplication::translate("solbargo::StockText", m_stockWord.toUtf8().constData()))
{
}

QString ShownArticleTexts::unitPrice(double unitPrice) const
{
    return m_unitPriceFormat.arg(amountText(unitPrice, m_locale));
}

QString ShownArticleTexts::stock(const QString &stockText) const
{
    // A text that does not begin with the stock word is returned unchanged; otherwise that word
    // alone is replaced and the rest is kept as it stands.
    if (!stockText.startsWith(m_stockWord))
        return stockText;
    const QStringView quantity = QStringView(stockText).mid(m_stockWord.size());
    QString text;
    text.reserve(m_shownStockWord.size() + quantity.size());
    return text.append(m_shownStockWord).append(quantity);
}

} // namespace solbargo
