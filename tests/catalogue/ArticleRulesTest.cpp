/*
 * Checks the rules that turn raw article data into what the catalogue shows or asks for: category
 * captions and query conditions, the unit price and its text, the stock text, and the address of a
 * technical sheet. Most tests run a table of inputs and expected results through one function.
 * Locales and the random generator are passed in, so the results don't depend on the machine's
 * settings.
 */
#include "catalogue/ArticlePrice.h"
#include "catalogue/Category.h"
#include "catalogue/SheetAddress.h"
#include "catalogue/StockText.h"
#include "common/AmountText.h"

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

TEST(Category, CaptionAndConditionOfEachTile)
{
    const struct {
        Category category;
        const char *caption;
        const char *criteria;
    } cases[] = {
        {Category::NetworkCable, "Câble réseau", "and (F_Article.CL_No1 in (989))"},
        {Category::FibreOptics, "Fibre optique", "and (F_Article.CL_No1 in (990))"},
        {Category::Electrical, "Electricité", "and (F_Article.CL_No1 in (992))"},
        {Category::Audiovisual, "Audiovisuel", "and (F_Article.CL_No1 in (994))"},
        {Category::Connectivity, "Connectivité", "and (F_Article.CL_No1 in (995))"},
        {Category::Multimedia, "Multimédia", "and (F_Article.CL_No1 in (996))"},
        {Category::Network, "Réseau", "and (F_Article.CL_No1 in (997))"},
        {Category::VideoSurveillance, "Vidéosurveillance", "and (F_Article.CL_No1 in (2144))"},
        {Category::Others, "Autres", "and (F_Article.CL_No1 not in (2144,997,996,995,994,992,990,989))"},
    };
    // Guards the loop, which indexes both lists with the same i, and fails when a category is
    // added without a case here. Such a category also concerns Others, whose condition excludes
    // the eight numbers that the other tiles select.
    ASSERT_EQ(std::size(cases), AllCategories.size());
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(AllCategories[i], cases[i].category) << "tiles in reading order";
        EXPECT_EQ(categoryCaption(cases[i].category), QString::fromUtf8(cases[i].caption));
        EXPECT_EQ(categoryCriteria(cases[i].category).toStdString(), cases[i].criteria) << cases[i].caption;
    }
}

TEST(ArticlePrice, CustomerPriceThenCoefficientThenListPrice)
{
    // A customer price above zero wins; otherwise purchase price times coefficient, if both are
    // above zero; otherwise the list price, even a negative one. With 0, 10, 1.35 and 20 the
    // result is 10 × 1.35, not 20; with a coefficient of 0 it is 20.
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
    // Compared exactly, without tolerance: the expected products are written as the same
    // multiplication, so any rounding inside unitPrice would show.
    for (const auto &c : cases)
        EXPECT_EQ(unitPrice(c.customer, c.purchase, c.coefficient, c.list), c.price) << c.what;
}

TEST(ArticlePrice, PriceTextInTheLocale)
{
    // Amounts have two decimals and no thousands separator, as 1234.5678 giving 1234.57 shows. A
    // very large one turns to exponent form, still with the locale's decimal sign.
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
        EXPECT_EQ(unitPriceText(c.price, c.locale), QString::fromUtf8(c.text)) << c.text;
}

TEST(StockText, CustomerSeesTheColumnGuestADrawnNumber)
{
    // The column's text is passed on as it stands: 2,5 keeps its comma, and an empty one leaves
    // nothing after the label.
    EXPECT_EQ(stockText(u"12"_qs), u"Stock: 12"_qs);
    EXPECT_EQ(stockText(u"2,5"_qs), u"Stock: 2,5"_qs);
    EXPECT_EQ(stockText(QString()), u"Stock: "_qs);

    // The fixed seed makes each run draw the same numbers, so the checks on the set below can't
    // fail by chance.
    QRandomGenerator random(7);
    std::set<int> seen;
    for (int i = 0; i < 5000; ++i) {
        const QString text = guestStockText(random);
        ASSERT_TRUE(text.startsWith(u"Stock: "));
        bool number = false;
        // "Stock: " is seven characters long, so the number starts at index 7.
        const int value = text.mid(7).toInt(&number);
        ASSERT_TRUE(number) << text.toStdString();
        // toInt would also accept "007" or "+7"; writing the value back and comparing rules these
        // out.
        ASSERT_EQ(text.mid(7), QString::number(value)); // plain decimal, no padding
        ASSERT_GE(value, 0);
        ASSERT_LE(value, 999);
        seen.insert(value);
    }
    // With 5000 even draws from 1000 values, about 993 different ones are expected, so 900 leaves
    // room while still catching a narrower range.
    EXPECT_GT(seen.size(), 900u); // the whole range is drawn from
    // Both ends must turn up with this seed. An even draw misses a given value about 0.7% of the
    // time, so another seed may need more draws.
    EXPECT_TRUE(seen.count(0) && seen.count(999));
}

TEST(SheetAddress, TheReferenceStaysInTheSheetFolder)
{
    // Only the reference is encoded. A slash becomes %2F and so can't start another folder, and
    // the percent sign is encoded too: "%2e" becomes "%252e", which decodes to the text typed and
    // not to a dot. The reference ".." needs no encoding, since with the extension it is just a
    // file name, "...pdf". Accented letters stay as they are.
    const struct {
        const char *folder;
        const char *reference;
        const char *address;
    } cases[] = {
        // The folder goes as it is, its space too; an ordinary reference is unchanged.
        {"https://www.site.test/documents/Fiches techniques/", "ABC123",
         "https://www.site.test/documents/Fiches techniques/ABC123.pdf"},
        {"https://s.test/f/", "CAB-0010_v2.1+", "https://s.test/f/CAB-0010_v2.1+.pdf"},
        {"", "A", "A.pdf"},
        // Whatever could lead out of the folder, or cut the address short, is encoded.
        {"https://s.test/f/", "RJ45 C6/2#x", "https://s.test/f/RJ45%20C6%2F2%23x.pdf"},
        {"https://s.test/f/", "../../admin/secret", "https://s.test/f/..%2F..%2Fadmin%2Fsecret.pdf"},
        {"https://s.test/f/", "..\\x", "https://s.test/f/..%5Cx.pdf"},
        {"https://s.test/f/", "A?download=1", "https://s.test/f/A%3Fdownload=1.pdf"},
        {"https://s.test/f/", "%2e%2e%2f", "https://s.test/f/%252e%252e%252f.pdf"},
        {"https://s.test/f/", "..", "https://s.test/f/...pdf"},
        {"https://s.test/f/", "A\tB\x7F<>\"|", "https://s.test/f/A%09B%7F%3C%3E%22%7C.pdf"},
        {"https://s.test/f/", "Câble-été", "https://s.test/f/Câble-été.pdf"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(technicalSheetAddress(QString::fromUtf8(c.folder), QString::fromUtf8(c.reference)),
                  QString::fromUtf8(c.address));
}
