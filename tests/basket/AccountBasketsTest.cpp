// The baskets of whoever signs in: each account's own back at its sign-in, each change kept,
// several named baskets per customer, and a guest's lines carried into the current basket of
// the account that signs in next, once.

#include "basket/AccountBaskets.h"
#include "basket/Basket.h"
#include "basket/BasketStore.h"
#include "storage/LocalDatabase.h"
#include "tests/support/LocalDatabaseFolder.h"

#include <QDir>
#include <QFile>
#include <QSqlQuery>

using namespace solbargo;

namespace {

// A line with the same price whatever the reference, so the tests differ only in reference and
// quantity.
BasketLine article(const char *reference, int quantity)
{
    return {.reference = QString::fromLatin1(reference), .unitPrice = 1.5, .quantity = quantity};
}

// Writes each line as "A x2", in the order of the basket, so one comparison covers references,
// quantities, order and number of lines.
QStringList shortLines(const std::vector<BasketLine> &basketLines)
{
    QStringList lines;
    for (const BasketLine &line : basketLines)
        lines << line.reference + QStringLiteral(" x") + QString::number(line.quantity);
    return lines;
}

// The order of the members matters: the store works on the database and the baskets on the basket,
// so each is made after what it refers to and destroyed before it. The store is joined in SetUp;
// without that step nothing would be kept, as in WithoutAStoreTheBasketStillWorks.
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
    // The argument tells whether the lines go on to the next account: false for a customer, true
    // for a guest. Signing out empties the basket on screen but not the one in the store.
    baskets.signedOut(false);
    EXPECT_TRUE(basket.isEmpty());

    baskets.signedIn(QStringLiteral("CLT002"));
    EXPECT_TRUE(basket.isEmpty()) << "another account's basket is not shown";
    basket.add(article("B", 1));
    baskets.signedOut(false);

    baskets.signedIn(QStringLiteral("CLT001"));
    EXPECT_EQ(shortLines(basket.lines()), QStringList{"A x2"});
    EXPECT_EQ(basket.orderReference(), QStringLiteral("Chantier 7"));
    // Read straight from the store while CLT001 is signed in: the return of the first account has
    // left the line of the second alone.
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
    // True: these lines are to be carried to whoever signs in next. A x1 of the account and A x2
    // of the guest make A x3, and G, new to the account, is added as it is.
    baskets.signedOut(true);
    baskets.signedIn(QStringLiteral("CLT001"));
    EXPECT_EQ(shortLines(basket.lines()), (QStringList{"A x3", "G x5"})) << "merged, one line per reference";
    baskets.signedOut(false);

    // Carried once only, and never back into the guest basket they came from.
    baskets.signedIn(QStringLiteral("INVITE"));
    EXPECT_EQ(shortLines(basket.lines()), (QStringList{"A x2", "G x5"}));
    baskets.signedOut(true);
    // The guest signs in after signing out as a guest. Were the lines carried here too, A would be
    // x4 and G x10.
    baskets.signedIn(QStringLiteral("INVITE"));
    EXPECT_EQ(shortLines(basket.lines()), (QStringList{"A x2", "G x5"}));
}

// Writes each basket as "Panier (1)*": its name, its number of lines, and a star on the current
// one.
QStringList listed(const std::vector<BasketStore::Entry> &entries)
{
    QStringList names;
    for (const BasketStore::Entry &entry : entries)
        names << entry.name + QStringLiteral(" (%1)").arg(entry.lineCount) + (entry.current ? u"*" : u"");
    return names;
}

// Looks for the exact name among the baskets of the account signed in, and gives 0 when there is
// none, which choose is then expected to refuse.
qint64 idOf(const AccountBaskets &baskets, const QString &name)
{
    for (const BasketStore::Entry &entry : baskets.baskets()) {
        if (entry.name == name)
            return entry.id;
    }
    return 0;
}

TEST_F(AccountBasketsTest, JobSiteBasketsAreMadeSwitchedRenamedAndDeletedEachKeptWhole)
{
    baskets.signedIn(QStringLiteral("CLT001"));
    ASSERT_TRUE(baskets.holdsSeveral());
    basket.add(article("A", 2));
    basket.setDeliveryAddress(1, QStringLiteral("Dépôt de Brest"));
    basket.setSender(QStringLiteral("achats@rbs.example"));

    // The spaces around the name are dropped. The new basket becomes the current one at once,
    // empty, and takes over the sender but not the delivery address.
    ASSERT_TRUE(baskets.create(QStringLiteral("  Chantier Brest ")));
    EXPECT_TRUE(basket.isEmpty());
    EXPECT_EQ(basket.name(), QStringLiteral("Chantier Brest"));
    EXPECT_EQ(basket.orderReference(), QStringLiteral("Chantier Brest")) << "a new basket's reference is its name";
    EXPECT_EQ(basket.sender(), QStringLiteral("achats@rbs.example"));
    EXPECT_TRUE(basket.deliveryAddressText().isEmpty());
    basket.add(article("B", 5));
    EXPECT_EQ(listed(baskets.baskets()), (QStringList{"Panier (1)", "Chantier Brest (1)*"}));

    // Panier is the name of the basket an account starts with. Choosing it brings back its lines
    // and its address, and basket B keeps its own.
    ASSERT_TRUE(baskets.choose(idOf(baskets, QStringLiteral("Panier"))));
    EXPECT_EQ(shortLines(basket.lines()), QStringList{"A x2"});
    EXPECT_EQ(basket.deliveryAddressText(), QStringLiteral("Dépôt de Brest"));

    // The basket last shown comes back at the next sign-in, the others kept beside it.
    baskets.signedOut(false);
    baskets.signedIn(QStringLiteral("CLT001"));
    EXPECT_EQ(basket.name(), QStringLiteral("Panier"));
    ASSERT_TRUE(baskets.choose(idOf(baskets, QStringLiteral("Chantier Brest"))));
    EXPECT_EQ(shortLines(basket.lines()), QStringList{"B x5"});

    // The reference follows the name only while it is the name.
    ASSERT_TRUE(baskets.rename(QStringLiteral("Chantier Quimper")));
    EXPECT_EQ(basket.orderReference(), QStringLiteral("Chantier Quimper"));
    // From here the reference is no longer the name of the basket, so the next rename has to leave
    // it as typed.
    basket.setOrderReference(QStringLiteral("BC-2026-118"));
    ASSERT_TRUE(baskets.rename(QStringLiteral("Quimper")));
    EXPECT_EQ(basket.orderReference(), QStringLiteral("BC-2026-118"));
    EXPECT_EQ(store.load(QStringLiteral("CLT001")).name, QStringLiteral("Quimper"));

    // Another account sees none of them.
    baskets.signedOut(false);
    baskets.signedIn(QStringLiteral("CLT002"));
    EXPECT_EQ(listed(baskets.baskets()), QStringList{"Panier (0)*"});
    // Under CLT002 the name is not found, so idOf gives 0 and choose refuses it.
    EXPECT_FALSE(baskets.choose(idOf(baskets, QStringLiteral("Quimper"))));
    baskets.signedOut(false);

    // Deleting the basket shown shows the oldest left; the last one stays.
    baskets.signedIn(QStringLiteral("CLT001"));
    // Quimper was the last basket shown, so it is the current one after this sign-in, and removing
    // it has to put another on screen.
    ASSERT_TRUE(baskets.remove(idOf(baskets, QStringLiteral("Quimper"))));
    EXPECT_EQ(shortLines(basket.lines()), QStringList{"A x2"});
    EXPECT_EQ(listed(baskets.baskets()), QStringList{"Panier (1)*"});
    EXPECT_FALSE(baskets.remove(idOf(baskets, QStringLiteral("Panier"))));
}

TEST_F(AccountBasketsTest, ANameMustBeShortAndTheAccountsOwn)
{
    baskets.signedIn(QStringLiteral("CLT001"));
    ASSERT_TRUE(baskets.create(QStringLiteral("Atelier")));
    using enum AccountBaskets::NameFor;
    // An empty problem means that the name is accepted. The account holds Panier and Atelier, the
    // latter being current. The long name has 42 characters, over the limit of 40. Names are
    // compared without surrounding spaces or case, and the message quotes the existing spelling.
    // The current basket may take its own name in other letters, but not that of another.
    const struct {
        const char *name;
        AccountBaskets::NameFor use;
        const char *problem;
    } cases[] = {
        {"Chantier Brest", NewBasket, ""},
        {"   ", NewBasket, "Nom du panier : de 1 à 40 caractères."},
        {"Chantier de la rue des Quatre-Vents, Brest", NewBasket, "Nom du panier : de 1 à 40 caractères."},
        {" PANIER ", NewBasket, "Un autre panier s'appelle déjà « Panier » : choisissez un autre nom."},
        {"atelier", NewBasket, "Un autre panier s'appelle déjà « Atelier » : choisissez un autre nom."},
        {"ATELIER", CurrentBasket, ""},
        {"panier", CurrentBasket, "Un autre panier s'appelle déjà « Panier » : choisissez un autre nom."},
    };
    for (const auto &c : cases)
        EXPECT_EQ(baskets.nameProblem(QString::fromUtf8(c.name), c.use), QString::fromUtf8(c.problem)) << c.name;
    // create and rename refuse the names that nameProblem objects to, and a refusal changes
    // neither the list nor the current basket.
    EXPECT_FALSE(baskets.create(QStringLiteral("atelier")));
    EXPECT_FALSE(baskets.rename(QStringLiteral("panier")));
    EXPECT_EQ(listed(baskets.baskets()), (QStringList{"Panier (0)", "Atelier (0)*"}));
}

TEST_F(AccountBasketsTest, AGuestHoldsOneBasketWhoseLinesGoToTheCurrentBasketOfTheNextAccount)
{
    baskets.signedIn(QStringLiteral("CLT001"));
    ASSERT_TRUE(baskets.create(QStringLiteral("Atelier")));
    baskets.signedOut(false);

    // The second argument marks the sign-in as that of a guest, who holds one basket and cannot
    // create another.
    baskets.signedIn(QStringLiteral("INVITE"), true);
    EXPECT_FALSE(baskets.holdsSeveral());
    EXPECT_FALSE(baskets.create(QStringLiteral("Chantier")));
    EXPECT_EQ(listed(baskets.baskets()), QStringList{"Panier (0)*"});
    basket.add(article("G", 3));
    baskets.signedOut(true);

    // Atelier was current when the account signed out, so the line of the guest lands there and
    // Panier stays at 0.
    baskets.signedIn(QStringLiteral("CLT001"));
    EXPECT_EQ(basket.name(), QStringLiteral("Atelier"));
    EXPECT_EQ(listed(baskets.baskets()), (QStringList{"Panier (0)", "Atelier (1)*"}));
}

TEST_F(AccountBasketsTest, WithoutAStoreTheBasketStillWorks)
{
    Basket alone;
    AccountBaskets unkept{alone};
    unkept.signedIn(QStringLiteral("CLT001"));
    alone.add(article("A", 1));
    EXPECT_EQ(shortLines(alone.lines()), QStringList{"A x1"});
    unkept.signedOut(false);
    // The same account again, but with no store its line is gone: the basket lasts only until the
    // sign-out.
    unkept.signedIn(QStringLiteral("CLT001"));
    EXPECT_TRUE(alone.isEmpty());
}

// A database that cannot grow stands for a full disk: the buyer is told once, the basket kept
// before stays as it was, and the basket is saved as soon as there is room again.
TEST_F(AccountBasketsTest, AFullDiskIsSaidOnceAndTheBasketSavedWhenThereIsRoom)
{
    QList<Failure> told;
    std::size_t keptWhenTold = 0;
    QObject::connect(&baskets, &AccountBaskets::notKept, [&](const Failure &failure) {
        told << failure;
        // Counts the lines in the store at the very moment of the message, to compare with what is
        // there after the later failures.
        keptWhenTold = store.load(QStringLiteral("CLT001")).lines.size();
    });
    baskets.signedIn(QStringLiteral("CLT001"));
    basket.add(article("A", 1));

    QSqlQuery pages(database.connection());
    ASSERT_TRUE(pages.exec(QStringLiteral("PRAGMA page_count")) && pages.next());
    // With the limit set to the pages already in use, the file cannot grow. SQLite holds this
    // limit per connection, so it is set on the connection of the database under test.
    const int full = pages.value(0).toInt();
    ASSERT_TRUE(pages.exec(QStringLiteral("PRAGMA max_page_count=%1").arg(full)));
    // Long designations fill the room left in the existing pages quickly. A few lines may still
    // fit first, so the test asks for fewer than 201 kept, 1 and 200 more, and not for an exact
    // number.
    for (int i = 0; i < 200; ++i)
        basket.add({.reference = QStringLiteral("LONG%1").arg(i), .designation = QString(400, u'x'), .quantity = 1});
    // Many of the 200 additions fail, but the buyer is told at the first failure only.
    ASSERT_EQ(told.size(), 1);
    EXPECT_EQ(told[0].text.section(u'.', 0, 0), QStringLiteral("Espace disque insuffisant : le panier n'est pas "
                                                               "enregistré"));
    // What was kept before the disk filled stays whole.
    EXPECT_LT(keptWhenTold, 201u);
    EXPECT_EQ(store.load(QStringLiteral("CLT001")).lines.size(), keptWhenTold);
    EXPECT_EQ(basket.count(), 201);

    // No other basket is shown while this one is not kept: nothing of it would be.
    EXPECT_FALSE(baskets.create(QStringLiteral("Atelier")));
    EXPECT_EQ(basket.count(), 201);

    ASSERT_TRUE(pages.exec(QStringLiteral("PRAGMA max_page_count=1000000")));
    // Any change tries to save again, and the whole basket is written: all 201 lines arrive in the
    // store, not just the one changed here.
    basket.setQuantity(0, 2);
    EXPECT_EQ(store.load(QStringLiteral("CLT001")).lines.size(), 201u);
    EXPECT_EQ(told.size(), 1);
}

TEST(LocalDatabaseOpening, OnlyADamagedFileIsSetAside)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("solbargo.sqlite"));
    {
        // The inner block closes the database before the file is opened again below.
        LocalDatabase database(path);
        QSqlQuery query(database.connection());
        // As a later version of the application leaves it.
        ASSERT_TRUE(query.exec(QStringLiteral("PRAGMA user_version=99")));
    }
    // The file is sound but its version number is too high, so opening it throws. It must be
    // neither renamed nor replaced, as the baskets in it still serve the newer application.
    EXPECT_THROW(LocalDatabase{path}, StorageError);
    EXPECT_TRUE(QFile::exists(path)) << "a file of a newer version is left where it is";
    EXPECT_TRUE(QDir(folder.path()).entryList({QStringLiteral("*illisible*")}).isEmpty());
}
