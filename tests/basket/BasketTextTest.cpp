#include "BasketCount.h"
#include "LineTotal.h"

#include <gtest/gtest.h>

using namespace solbargo;

namespace {

const QLocale French(QLocale::French, QLocale::France);
const QLocale English(QLocale::English, QLocale::UnitedKingdom);

} // namespace

TEST(LineTotal, UnitPriceTimesQuantityInTheLocale)
{
    const struct {
        const char *unitPrice;
        const char *quantity;
        const QLocale &locale;
        const char *total;
    } cases[] = {
        {"P.U: 12,50 €", "3", French, "HT: 37,50 €"},
        {"P.U: 12.50 €", "3", English, "HT: 37.50 €"},
        {"P.U: 0,35 €", "3", French, "HT: 1,05 €"},
        {"P.U: 0,01 €", "10000", French, "HT: 100,00 €"},
        {"P.U: 0,00 €", "7", French, "HT: 0,00 €"},
        {"P.U: 12345678,90 €", "10", French, "HT: 1,2345679E8 €"},
        {"P.U: -4,00 €", "2", French, "HT: -8,00 €"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(lineTotalText(QString::fromUtf8(c.unitPrice), QString::fromUtf8(c.quantity), c.locale),
                  QString::fromUtf8(c.total))
            << c.unitPrice << " x " << c.quantity;
    }
}

TEST(LineTotal, TextsThatDoNotConvertAreRefused)
{
    const struct {
        const char *unitPrice;
        const char *quantity;
    } cases[] = {
        {"P.U: douze €", "1"},
        {"P.U: 12.50 €", "1"}, // written in another locale than it is read in
        {"P.U: 12,50 €", "trois"},
        {"P.U: 12,50 €", ""},
    };
    for (const auto &c : cases) {
        EXPECT_THROW(lineTotalText(QString::fromUtf8(c.unitPrice), QString::fromUtf8(c.quantity), French),
                     BasketTextError)
            << c.unitPrice << " x " << c.quantity;
    }
}

TEST(LineTotal, QuantityTextRoundTrip)
{
    EXPECT_EQ(quantityText(QStringLiteral("3")), QStringLiteral("Qté: 3"));
    const struct {
        const char *text;
        const char *quantity;
    } cases[] = {
        {"Qté: 3", "3"},
        {"Qté: 10000", "10000"},
        {"Qté: Qté: 7", "7"},
        {"12", "12"},
        {"Qté: ", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(quantityOf(QString::fromUtf8(c.text)), QString::fromUtf8(c.quantity)) << c.text;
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
