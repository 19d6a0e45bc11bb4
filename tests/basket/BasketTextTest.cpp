/*
 * Checks the texts the buyer reads for amounts, quantities and the basket's count, and the
 * rounding behind the amounts. A line's total goes through excludingTaxText with a given locale,
 * while shownAmount rounds a price before it is multiplied. The tests are tables of inputs and
 * exact texts, and share only the two locales.
 */
#include "basket/Basket.h"
#include "basket/BasketCount.h"
#include "common/AmountText.h"

#include <gtest/gtest.h>

using namespace solbargo;

namespace {

const QLocale French(QLocale::French, QLocale::France);
const QLocale English(QLocale::English, QLocale::UnitedKingdom);

} // namespace

TEST(LineTotal, UnitPriceTimesQuantityInTheLocale)
{
    const struct {
        double unitPrice;
        int quantity;
        const QLocale &locale;
        const char *total;
    } cases[] = {
        {12.5, 3, French, "HT: 37,50 €"}, {12.5, 3, English, "HT: 37.50 €"},
        {0.35, 3, French, "HT: 1,05 €"},  {0.01, 10000, French, "HT: 100,00 €"},
        {0, 7, French, "HT: 0,00 €"},     {12345678.9, 10, French, "HT: 1,2345679E8 €"},
        {-4, 2, French, "HT: -8,00 €"},
    };
    for (const auto &c : cases) {
        const BasketLine line{.unitPrice = c.unitPrice, .quantity = c.quantity};
        EXPECT_EQ(excludingTaxText(line.total(), c.locale), QString::fromUtf8(c.total))
            << c.unitPrice << " x " << c.quantity;
    }
}

TEST(LineTotal, CountsThePriceAsShown)
{
    // A price is counted as the customer saw it, to the cent: 1.349 is shown and counted 1.35.
    const struct {
        // Halves go away from zero, so -0.005 gives -0.01. A large amount keeps eight significant
        // digits, so 123456789.4 gives 123456790, in line with the text 1,2345679E8 above.
        double computed;
        double shown;
    } cases[] = {{1.349, 1.35}, {10 * 1.35, 13.5}, {-0.005, -0.01}, {0, 0}, {123456789.4, 123456790}};
    for (const auto &c : cases)
        EXPECT_EQ(shownAmount(c.computed), c.shown) << c.computed;
    // Rounding comes before the multiplication: 1.35 x 100 is 135,00, where 1.349 x 100 would be
    // 134,90.
    EXPECT_EQ(excludingTaxText(BasketLine{.unitPrice = shownAmount(1.349), .quantity = 100}.total(), French),
              QStringLiteral("HT: 135,00 €"));
}

TEST(LineTotal, QuantityText)
{
    EXPECT_EQ(quantityText(3), QStringLiteral("Qté: 3"));
    EXPECT_EQ(quantityText(10000), QStringLiteral("Qté: 10000"));
}

TEST(BasketCount, EmptyOrNumberOfLines)
{
    const struct {
        int lines;
        const char *text;
    } cases[] = {
        {0, "Panier vide"},
        {1, "1 Item(s) dans le panier"},
        {3, "3 Item(s) dans le panier"},
        {12, "12 Item(s) dans le panier"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(basketCountText(c.lines), QString::fromUtf8(c.text)) << c.lines;
}
