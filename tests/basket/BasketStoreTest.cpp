// The saved baskets: what comes back for each account, after each kind of change, from a
// damaged file, and after the process is killed at any moment.

#include "basket/BasketStore.h"
#include "storage/LocalDatabase.h"
#include "tests/support/LocalDatabaseFolder.h"

#include <QFile>

#include <csignal>
#include <random>
#include <sys/wait.h>
#include <unistd.h>

using namespace solbargo;

namespace {

// The first letter of the reference decides the optional fields: "G" has no stock, and only "A"
// has a category. Lines with and without each value therefore go through the store, along with
// accents, guillemets and a decimal comma.
BasketLine article(const char *reference, int quantity, double unitPrice = 2.5)
{
    return {.reference = QString::fromLatin1(reference),
            .designation = QStringLiteral("Câble « ") + QLatin1String(reference) + QStringLiteral(" » 1 m"),
            .stockText = QStringLiteral("Stock: 7,5"),
            .stock = reference[0] == 'G' ? std::nullopt : std::optional(7.5),
            .unitPrice = unitPrice,
            .quantity = quantity,
            .category = reference[0] == 'A' ? std::optional(Category::Connectivity) : std::nullopt};
}

QStringList shortLines(const Basket::Saved &basket)
{
    QStringList lines;
    for (const BasketLine &line : basket.lines)
        lines << line.reference + QStringLiteral(" x") + QString::number(line.quantity);
    return lines;
}

using BasketStoreTest = solbargo::testing::LocalDatabaseFolder;

} // namespace

// Each case is saved through one LocalDatabase and read back through a second one opened after the
// first is destroyed, so the values compared come from the file and not from memory.
TEST_F(BasketStoreTest, EachChangeComesBackForItsAccountOnly)
{
    Basket basket;
    basket.add(article("A", 1));
    basket.add(article("G", 3, 0.35));
    // The quote and the SQL after it must come back as plain text; pasted unescaped into a
    // statement, the quote would end the string early.
    basket.setOrderReference(QStringLiteral("Chantier n°7 ' ; DROP TABLE basket_line; --"));
    basket.setDeliveryAddress(1, QStringLiteral("Dépôt 2"));
    basket.numberOrder(QStringLiteral("CLT001"), QDate(2026, 12, 15), 1);
    // The 250 milliseconds matter: a store that kept whole seconds would fail the comparison
    // below.
    basket.setMaybeSentAt(QDateTime(QDate(2026, 12, 15), QTime(10, 30, 5, 250)));
    basket.setSender(QStringLiteral("achats@rbs.example"));

    const struct {
        const char *what;
        std::function<void(Basket &)> change;
        QStringList lines;
    } cases[] = {
        {"as made", [](Basket &) {}, {"A x1", "G x3"}},
        {"a line more", [](Basket &b) { b.add(article("B", 2)); }, {"A x1", "G x3", "B x2"}},
        {"a quantity changed", [](Basket &b) { b.setQuantity(0, 9); }, {"A x9", "G x3"}},
        {"a line deleted", [](Basket &b) { b.remove(0); }, {"G x3"}},
        {"emptied", [](Basket &b) { b.clear(); }, {}},
    };
    for (const auto &c : cases) {
        // A QObject cannot be copied, so saved() and restore() give each case its own basket to
        // change, and one case's change does not reach the next.
        Basket changed;
        changed.restore(basket.saved());
        c.change(changed);
        {
            LocalDatabase database(path());
            BasketStore store(database);
            // The cases share one file, so each save must replace the one before. After "a line
            // more" has stored three lines, "a quantity changed" must give two; a leftover "B x2"
            // would show here.
            store.save(QStringLiteral("CLT001"), changed.saved());
            // Saved after CLT001 on purpose: a save that cleared the lines of every account would
            // lose the basket just written.
            store.save(QStringLiteral("CLT002"),
                       Basket::Saved{{article("Z", 5)}, QStringLiteral("autre"), {}, 4, {}, {}});
        }
        LocalDatabase database(path());
        BasketStore store(database);
        const Basket::Saved back = store.load(QStringLiteral("CLT001"));
        EXPECT_EQ(shortLines(back), c.lines) << c.what;
        EXPECT_EQ(back.orderReference, changed.orderReference()) << c.what;
        EXPECT_EQ(back.deliveryAddressText, QStringLiteral("Dépôt 2")) << c.what;
        // clear() drops only the lines, so the number, reference and address are expected in the
        // "emptied" case too.
        EXPECT_EQ(back.orderNumber, QStringLiteral("CLT001-20261215-1")) << c.what;
        EXPECT_EQ(back.orderSequence, 1) << c.what;
        EXPECT_EQ(back.maybeSentAt, QDateTime(QDate(2026, 12, 15), QTime(10, 30, 5, 250))) << c.what;
        EXPECT_EQ(back.sender, QStringLiteral("achats@rbs.example")) << c.what;
        for (std::size_t at = 0; at < back.lines.size(); ++at)
            EXPECT_EQ(back.lines[at].category, changed.lines()[at].category) << c.what;
        // back() on an empty vector is undefined, hence the guard for "emptied". The last line is
        // B, with a stock, in "a line more" and G, without one, in the other cases, so both forms
        // are read back.
        if (!back.lines.empty()) {
            const BasketLine &last = back.lines.back();
            EXPECT_EQ(last.designation, changed.lines().back().designation) << c.what;
            EXPECT_EQ(last.stock, changed.lines().back().stock) << c.what;
            EXPECT_EQ(last.unitPrice, changed.lines().back().unitPrice) << c.what;
        }
        EXPECT_EQ(shortLines(store.load(QStringLiteral("CLT002"))), QStringList{QStringLiteral("Z x5")}) << c.what;
        EXPECT_TRUE(store.load(QStringLiteral("CLT404")).lines.empty()) << c.what;
        EXPECT_TRUE(database.recoveryNotice().isEmpty());
    }
}

// Two windows on one profile each ask for the account's next order number: never the same
// one, never one below what a basket has already used.
TEST_F(BasketStoreTest, OrderNumbersAreGivenOutOnce)
{
    LocalDatabase first(path());
    LocalDatabase second(path());
    BasketStore one(first);
    BasketStore other(second);
    QList<int> given;
    // The two stores take turns, so each must see what the other has just given. A store counting
    // in its own memory would give 1, 1, 2, 2, 3, 3.
    for (int round = 0; round < 3; ++round) {
        given << one.takeOrderSequence(QStringLiteral("CLT001"), 0);
        given << other.takeOrderSequence(QStringLiteral("CLT001"), 0);
    }
    EXPECT_EQ(given, (QList<int>{1, 2, 3, 4, 5, 6}));
    // The second argument is a floor: the last number given is 6, the floor is 40, so the next is
    // 41.
    EXPECT_EQ(one.takeOrderSequence(QStringLiteral("CLT001"), 40), 41);
    // A floor below the last number given changes nothing: 41 was given through the other store,
    // so this one gives 42 and not 4.
    EXPECT_EQ(other.takeOrderSequence(QStringLiteral("CLT001"), 3), 42);
    EXPECT_EQ(other.takeOrderSequence(QStringLiteral("CLT002"), 0), 1);
}

TEST_F(BasketStoreTest, ADamagedFileIsSetAsideAndTheBasketStartsEmpty)
{
    {
        LocalDatabase database(path());
        BasketStore(database).save(QStringLiteral("CLT001"), Basket::Saved{{article("A", 1)}, {}, {}, 0, {}, {}});
    }
    QFile file(path());
    // ReadWrite keeps the existing content, where WriteOnly alone would truncate the file. The
    // write below then covers the first 4096 bytes, where SQLite has its header.
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    file.write(QByteArray(4096, 'x'));
    file.close();

    LocalDatabase database(path());
    EXPECT_FALSE(database.recoveryNotice().isEmpty());
    EXPECT_TRUE(BasketStore(database).load(QStringLiteral("CLT001")).lines.empty());
    EXPECT_EQ(QDir(folder.path()).entryList({QStringLiteral("solbargo.sqlite.illisible-*")}).size(), 1);
    // The new file works.
    BasketStore(database).save(QStringLiteral("CLT001"), Basket::Saved{{article("B", 2)}, {}, {}, 0, {}, {}});
    EXPECT_EQ(shortLines(BasketStore(database).load(QStringLiteral("CLT001"))), QStringList{QStringLiteral("B x2")});
}

// A process saving baskets of 1 to 20 lines, each line quantity equal to the basket's size,
// is killed at random moments once its first save is in: what comes back is always one whole
// basket it saved, never an empty one.
TEST_F(BasketStoreTest, KilledAtAnyMomentLeavesAWholeBasket)
{
    // The fixed seed repeats the same delays on each run, though the point the child has reached
    // when it is killed still varies.
    std::mt19937 random(20261215);
    for (int round = 0; round < 12; ++round) {
        int saved[2];
        ASSERT_EQ(pipe(saved), 0);
        // The parent has no database open here, since the one of the round before went with its
        // scope: an SQLite connection must not be carried across a fork.
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(saved[0]);
            LocalDatabase database(path());
            BasketStore store(database);
            // The loop has no end, so the child never falls through into the parent's part of the
            // test. The size runs from 1 to 20, then 20 % 20 + 1 starts again at 1.
            for (int size = 1;; size = size % 20 + 1) {
                Basket::Saved basket;
                for (int i = 0; i < size; ++i)
                    basket.lines.push_back(article(("R" + std::to_string(i)).c_str(), size));
                store.save(QStringLiteral("CLT001"), basket);
                if (saved[1] >= 0) {
                    [[maybe_unused]] const auto told = write(saved[1], "s", 1);
                    close(saved[1]);
                    saved[1] = -1;
                }
            }
        }
        // With the parent's own write end left open, read() would wait forever if the child died
        // before its first save; closed, read() returns 0.
        close(saved[1]);
        char told = 0;
        const bool firstSaveIn = read(saved[0], &told, 1) == 1;
        close(saved[0]);
        usleep(std::uniform_int_distribution<useconds_t>(0, 130'000)(random));
        kill(child, SIGKILL);
        // Waiting for the child makes sure that it is gone, and its locks on the file with it,
        // before the database is opened here.
        waitpid(child, nullptr, 0);
        // Checked only after the kill and the wait, because a failed ASSERT leaves the function
        // and would leave the child running.
        ASSERT_TRUE(firstSaveIn) << "the saving process ended before its first save, round " << round;

        LocalDatabase database(path());
        EXPECT_TRUE(database.recoveryNotice().isEmpty()) << "round " << round;
        const Basket::Saved back = BasketStore(database).load(QStringLiteral("CLT001"));
        const int size = int(back.lines.size());
        ASSERT_GE(size, 1) << "a saved basket was lost, round " << round;
        for (const BasketLine &line : back.lines)
            ASSERT_EQ(line.quantity, size) << "a basket mixed from two saves, round " << round;
    }
}
