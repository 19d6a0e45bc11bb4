// The basket of whoever signs in: each account's own back at its sign-in, each change kept,
// and a guest's lines carried into the basket of the account that signs in next, once.

#include "basket/AccountBaskets.h"
#include "basket/Basket.h"
#include "basket/BasketStore.h"
#include "storage/LocalDatabase.h"
#include "tests/support/LocalDatabaseFolder.h"

using namespace solbargo;

namespace {

BasketLine article(const char *reference, int quantity)
{
    return {.reference = QString::fromLatin1(reference), .unitPrice = 1.5, .quantity = quantity};
}

QStringList shortLines(const Basket &basket)
{
    QStringList lines;
    for (const BasketLine &line : basket.lines())
        lines << line.reference + QStringLiteral(" x") + QString::number(line.quantity);
    return lines;
}

struct AccountBasketsTest : solbargo::testing::LocalDatabaseFolder {
    LocalDatabase database{path()};
    BasketStore store{database};
    Basket basket;
    AccountBaskets baskets{basket};

    void SetUp() override { baskets.setStore(&store); }
};

} // namespace

TEST_F(AccountBasketsTest, EachAccountFindsItsOwnBasketBack)
{
    baskets.signedIn(QStringLiteral("CLT001"));
    basket.add(article("A", 2));
    basket.setOrderReference(QStringLiteral("Chantier 7"));
    baskets.signedOut(false);
    EXPECT_TRUE(basket.isEmpty());

    baskets.signedIn(QStringLiteral("CLT002"));
    EXPECT_TRUE(basket.isEmpty()) << "another account's basket is not shown";
    basket.add(article("B", 1));
    baskets.signedOut(false);

    baskets.signedIn(QStringLiteral("CLT001"));
    EXPECT_EQ(shortLines(basket), QStringList{"A x2"});
    EXPECT_EQ(basket.orderReference(), QStringLiteral("Chantier 7"));
    EXPECT_EQ(store.load(QStringLiteral("CLT002")).lines.size(), 1u);
}

TEST_F(AccountBasketsTest, AGuestsLinesGoOnceIntoTheNextAccountsBasket)
{
    baskets.signedIn(QStringLiteral("CLT001"));
    basket.add(article("A", 1));
    baskets.signedOut(false);

    baskets.signedIn(QStringLiteral("INVITE"));
    basket.add(article("A", 2));
    basket.add(article("G", 5));
    baskets.signedOut(true);
    baskets.signedIn(QStringLiteral("CLT001"));
    EXPECT_EQ(shortLines(basket), (QStringList{"A x3", "G x5"})) << "merged, one line per reference";
    baskets.signedOut(false);

    // Carried once only, and never back into the guest basket they came from.
    baskets.signedIn(QStringLiteral("INVITE"));
    EXPECT_EQ(shortLines(basket), (QStringList{"A x2", "G x5"}));
    baskets.signedOut(true);
    baskets.signedIn(QStringLiteral("INVITE"));
    EXPECT_EQ(shortLines(basket), (QStringList{"A x2", "G x5"}));
}

TEST_F(AccountBasketsTest, WithoutAStoreTheBasketStillWorks)
{
    Basket alone;
    AccountBaskets unkept{alone};
    unkept.signedIn(QStringLiteral("CLT001"));
    alone.add(article("A", 1));
    EXPECT_EQ(shortLines(alone), QStringList{"A x1"});
    unkept.signedOut(false);
    unkept.signedIn(QStringLiteral("CLT001"));
    EXPECT_TRUE(alone.isEmpty());
}
