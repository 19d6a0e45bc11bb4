#include "ArticlePrice.h"
#include "CategoryCriteria.h"
#include "SheetAddress.h"
#include "StockText.h"

#include <gtest/gtest.h>

#include <QRandomGenerator>

#include <cmath>
#include <limits>
#include <set>

using namespace solbargo;

namespace {

const QLocale French(QLocale::French, QLocale::France);
const QLocale English(QLocale::English, QLocale::UnitedKingdom);
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

} // namespace

TEST(CategoryCriteria, OneConditionPerTile)
{
    const struct {
        int family;
        const char *criteria;
    } cases[] = {
        {family::NetworkCable, "and (F_Article.CL_No1 in (989))"},
        {family::FibreOptics, "and (F_Article.CL_No1 in (990))"},
        {family::Electrical, "and (F_Article.CL_No1 in (992))"},
        {family::Audiovisual, "and (F_Article.CL_No1 in (994))"},
        {family::Connectivity, "and (F_Article.CL_No1 in (995))"},
        {family::Multimedia, "and (F_Article.CL_No1 in (996))"},
        {family::Network, "and (F_Article.CL_No1 in (997))"},
        {family::VideoSurveillance, "and (F_Article.CL_No1 in (2144))"},
        {family::Others, "and (F_Article.CL_No1 not in (2144,997,996,995,994,992,990,989))"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(categoryCriteria(c.family).toStdString(), c.criteria) << c.family;
}

TEST(ArticlePrice, CustomerPriceThenCoefficientThenListPrice)
{
    const struct {
        const char *what;
        double customer, purchase, coefficient, list;
        double price;
    } cases[] = {
        {"own price wins", 12.5, 10, 1.35, 20, 12.5},
        {"purchase price times coefficient", 0, 10, 1.35, 20, 10 * 1.35},
        {"no coefficient: list price", 0, 10, 0, 20, 20},
        {"no purchase price: list price", 0, 0, 1.35, 20, 20},
        {"negative own price counts as none", -3, 10, 2, 20, 20},
        {"negative coefficient counts as none", 0, 10, -2, 20, 20},
        {"list price whatever it is", 0, 0, 0, -4, -4},
        {"all missing", 0, 0, 0, 0, 0},
        {"not a number fails like a missing value", NaN, 10, 2, 20, 20},
        {"product is not rounded", 0, 3.3333, 1.7, 0, 3.3333 * 1.7},
    };
    for (const auto &c : cases)
        EXPECT_EQ(unitPrice(c.customer, c.purchase, c.coefficient, c.list), c.price) << c.what;
}

TEST(ArticlePrice, PriceTextInTheLocale)
{
    const struct {
        double price;
        const QLocale &locale;
        const char *text;
    } cases[] = {
        {12.5, French, "P.U: 12,50 €"},
        {12.5, English, "P.U: 12.50 €"},
        {10 * 1.35, French, "P.U: 13,50 €"},
        {0, French, "P.U: 0,00 €"},
        {123456789, French, "P.U: 1,2345679E8 €"},
        {1234.5678, English, "P.U: 1234.57 €"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(priceText(c.price, c.locale), QString::fromUtf8(c.text)) << c.text;
}

TEST(StockText, CustomerSeesTheColumnGuestADrawnNumber)
{
    EXPECT_EQ(stockText(u"12"_qs), u"Stock: 12"_qs);
    EXPECT_EQ(stockText(u"2,5"_qs), u"Stock: 2,5"_qs);
    EXPECT_EQ(stockText(QString()), u"Stock: "_qs);

    QRandomGenerator random(7);
    std::set<int> seen;
    for (int i = 0; i < 5000; ++i) {
        const QString text = guestStockText(random);
        ASSERT_TRUE(text.startsWith(u"Stock: "));
        bool number = false;
        const int value = text.mid(7).toInt(&number);
        ASSERT_TRUE(number) << text.toStdString();
        ASSERT_EQ(text.mid(7), QString::number(value)); // plain decimal, no padding
        ASSERT_GE(value, 0);
        ASSERT_LE(value, 999);
        seen.insert(value);
    }
    EXPECT_GT(seen.size(), 900u); // the whole range is drawn from
    EXPECT_TRUE(seen.count(0) && seen.count(999));
}

TEST(SheetAddress, JoinedAsItIs)
{
    const struct {
        const char *folder;
        const char *reference;
        const char *address;
    } cases[] = {
        {"https://www.site.test/documents/Fiches techniques/", "ABC123",
         "https://www.site.test/documents/Fiches techniques/ABC123.pdf"},
        {"https://s.test/f/", "RJ45 C6/2#x", "https://s.test/f/RJ45 C6/2#x.pdf"},
        {"", "A", "A.pdf"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(technicalSheetAddress(QString::fromUtf8(c.folder), QString::fromUtf8(c.reference)),
                  QString::fromUtf8(c.address));
}
