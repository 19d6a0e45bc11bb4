/*
 * Builds and reads back the labelled texts of a basket line. lineTotalText takes its numbers out
 * of texts, multiplies them and labels the result, and a text that does not convert surfaces as
 * BasketTextError whichever number it was.
 */
#include "LineTotal.h"

#include "AmountText.h"

namespace solbargo {

namespace {

const QString QuantityPrefix = QStringLiteral("Qté: ");

int quantityValue(const QString &quantity)
{
    bool ok = false;
    // Expects the bare number: an empty text, or one still carrying its label, does not convert
    // and throws.
    const int value = quantity.toInt(&ok);
    if (!ok)
        throw BasketTextError(QStringLiteral("'%1' n'est pas une valeur entière correcte").arg(quantity).toStdString());
    return value;
}

double unitPriceValue(const QString &unitPriceText, const QLocale &locale)
{
    // The label and the currency sign go first, so "P.U: 12,50 €" reaches amountValue as "12,50".
    QString amount = unitPriceText;
    amount.remove(QStringLiteral("P.U: "));
    amount.remove(QStringLiteral(" €"));
    try {
        return amountValue(amount, locale);
    } catch (const AmountTextError &error) {
        throw BasketTextError(error.what());
    }
}

} // namespace

QString quantityText(const QString &quantity)
{
    return QuantityPrefix + quantity;
}

QString quantityOf(const QString &quantityText)
{
    // remove() changes the string it is called on, hence the copy.
    return QString(quantityText).remove(QuantityPrefix);
}

QString lineTotalText(const QString &unitPriceText, const QString &quantity, const QLocale &locale)
{
    // The quantity is read before the price, so when both are wrong the error names the quantity.
    const int count = quantityValue(quantity);
    const double total = unitPriceValue(unitPriceText, locale) * count;
    return QStringLiteral("HT: ") + amountText(total, locale) + QStringLiteral(" €");
}

} // namespace solbargo
