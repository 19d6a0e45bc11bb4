#pragma once

#include "basket/OrderHistory.h"

#include <QLocale>
#include <QString>

// Amounts and order states as the window shows them, in its language. The order document
// writes the same texts itself, always in French (unitPriceText, stateText...): the
// distributor reads it whatever language the buyer's window speaks.
namespace solbargo {

// "P.U: <amount> €", a unit price.
QString shownUnitPrice(double unitPrice, const QLocale &locale = QLocale());
// "HT: <amount> €", an amount excluding tax.
QString shownExcludingTax(double amount, const QLocale &locale = QLocale());
// "Total HT: <amount> €", the total of a basket excluding tax.
QString shownBasketTotal(double amount, const QLocale &locale = QLocale());
// "Qté: <quantity>", a quantity ordered.
QString shownQuantity(int quantity);
// An article's stock text ("Stock: 12"), its word in the window's language.
QString shownStock(const QString &stockText);
// stateText(state) in the window's language.
QString shownState(PastOrder::State state);

// The unit price and stock texts of many articles, as above: the translations and the
// locale are looked up once, not for every article of a long list.
class ShownArticleTexts {
public:
    explicit ShownArticleTexts(const QLocale &locale = QLocale());

    QString unitPrice(double unitPrice) const;
    QString stock(const QString &stockText) const;

private:
    QLocale m_locale;
    QString m_unitPriceFormat;
    QString m_stockWord;
    QString m_shownStockWord;
};

} // namespace solbargo
