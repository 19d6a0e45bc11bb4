// The orders kept once sent: per account, newest first, each number once, whole when
// reopened, and a database of the first version keeps its baskets when it gains them.

#include "basket/OrderHistory.h"
#include "basket/BasketStore.h"
#include "storage/LocalDatabase.h"
#include "tests/support/LocalDatabaseFolder.h"

#include <QSqlDatabase>
#include <QSqlQuery>

using namespace solbargo;

namespace {

// Makes an order whose number, time, state and lines the caller picks, the rest being the same for
// each. The document is built from the number, so a test can tell from "<html>CLT001-2</html>"
// alone which order it got back.
PastOrder order(const char *number, QTime at, PastOrder::State state, std::vector<BasketLine> lines)
{
    PastOrder made;
    made.number = QString::fromLatin1(number);
    made.sentAt = QDateTime(QDate(2026, 12, 15), at);
    made.recipient = QStringLiteral("commercial@solbargo.example");
    // The quote, semicolon and SQL words would break or change a statement that had this value
    // pasted into its text. Read back unchanged through find() below, they show that it was stored
    // as plain data.
    made.reference = QStringLiteral("Chantier ' ; DROP TABLE sent_order; --");
    made.address = QStringLiteral("Dépôt de Brest");
    made.state = state;
    made.document = QStringLiteral("<html>") + made.number + QStringLiteral("</html>");
    // The total is summed before the lines are moved out below; after the move the parameter's
    // content can no longer be relied on.
    for (const BasketLine &line : lines)
        made.total += line.total();
    made.lines = std::move(lines);
    return made;
}

// Only four fields are given; the others keep the defaults of BasketLine. The designation follows
// from the reference, so "C" reads back as "Câble C".
BasketLine line(const char *reference, int quantity, double unitPrice)
{
    return {.reference = QString::fromLatin1(reference),
            .designation = QStringLiteral("Câble ") + QLatin1String(reference),
            .unitPrice = unitPrice,
            .quantity = quantity};
}

// Flattens each order to its number and state text, so that one comparison checks which orders are
// listed, their sequence and their states.
QStringList numbers(const std::vector<PastOrder> &orders)
{
    QStringList listed;
    for (const PastOrder &o : orders)
        listed << o.number + QLatin1Char(' ') + stateText(o.state);
    return listed;
}

using OrderHistoryTest = solbargo::testing::LocalDatabaseFolder;

} // namespace

TEST_F(OrderHistoryTest, KeptPerAccountNewestFirstEachNumberOnce)
{
    LocalDatabase database(path());
    OrderHistory history(database);
    history.record(QStringLiteral("CLT001"),
                   order("CLT001-1", QTime(9, 0), PastOrder::State::Sent, {line("A", 2, 1.5)}));
    // Recorded between the two orders of CLT001, so a list that mixed accounts would show it in
    // their midst.
    history.record(QStringLiteral("CLT003"),
                   order("CLT003-1", QTime(9, 30), PastOrder::State::Sent, {line("B", 1, 4)}));
    history.record(QStringLiteral("CLT001"),
                   order("CLT001-2", QTime(10, 0), PastOrder::State::MaybeSent, {line("A", 1, 1.5), line("C", 3, 2)}));

    // The cases share one history and run in this order: each change acts on what the previous one
    // left, and the expected lists are those after it. Moving a case or adding one in the middle
    // changes what the later ones must expect.
    const struct {
        const char *what;
        std::function<void()> change;
        QStringList clt001, clt003;
    } cases[] = {
        {"as recorded", [] {}, {"CLT001-2 peut-être envoyée", "CLT001-1 envoyée"}, {"CLT003-1 envoyée"}},
        // Sent again after the lost reply: the same number, now sent, its lines as they went.
        {"sent again",
         [&] {
             // CLT001-2 was kept as MaybeSent, so recording it again replaces it in place: still
             // one entry, now at 10:05, with the single line C instead of A and C.
             history.record(QStringLiteral("CLT001"),
                            order("CLT001-2", QTime(10, 5), PastOrder::State::Sent, {line("C", 4, 2)}));
         },
         {"CLT001-2 envoyée", "CLT001-1 envoyée"},
         {"CLT003-1 envoyée"}},
        // Another order under a number already sent: refused, the order sent stays as it went.
        {"a sent order is never replaced",
         [&] {
             // CLT001-1 is already Sent, so record() must throw, and the lists checked afterwards
             // must be the same as in the previous case.
             EXPECT_THROW(history.record(QStringLiteral("CLT001"),
                                         order("CLT001-1", QTime(11, 0), PastOrder::State::Sent, {line("Z", 1, 9)})),
                          StorageError);
         },
         {"CLT001-2 envoyée", "CLT001-1 envoyée"},
         {"CLT003-1 envoyée"}},
    };
    for (const auto &c : cases) {
        c.change();
        EXPECT_EQ(numbers(history.list(QStringLiteral("CLT001"))), c.clt001) << c.what;
        EXPECT_EQ(numbers(history.list(QStringLiteral("CLT003"))), c.clt003) << c.what;
        // The list leaves the document out; it takes find() to read it, as done below.
        EXPECT_TRUE(history.list(QStringLiteral("CLT001")).front().document.isEmpty()) << c.what;
    }

    // Reopened whole, by its own account only.
    const PastOrder listed = history.list(QStringLiteral("CLT001")).front();
    // The id comes from the listed entry, as the tests give orders no id of their own.
    const PastOrder whole = history.find(QStringLiteral("CLT001"), listed.id);
    EXPECT_EQ(whole.document, QStringLiteral("<html>CLT001-2</html>"));
    EXPECT_EQ(whole.reference, QStringLiteral("Chantier ' ; DROP TABLE sent_order; --"));
    EXPECT_EQ(whole.sentAt, QDateTime(QDate(2026, 12, 15), QTime(10, 5)));
    // 4 × 2 = 8, from the order as sent again. Had the first recording's lines remained, they
    // would have made 1 × 1.5 + 3 × 2 = 7.5.
    EXPECT_DOUBLE_EQ(whole.total, 8);
    ASSERT_EQ(whole.lines.size(), 1u);
    EXPECT_EQ(whole.lines[0].designation, QStringLiteral("Câble C"));
    EXPECT_EQ(whole.lines[0].quantity, 4);
    // The same id asked for under another account gives an order with id 0, which is how find()
    // says that there is none.
    EXPECT_EQ(history.find(QStringLiteral("CLT003"), listed.id).id, 0);
}

TEST_F(OrderHistoryTest, ADatabaseOfTheFirstVersionKeepsItsBaskets)
{
    {
        // As the first version left it: the baskets only.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("first-version"));
        // The same path is opened by LocalDatabase further down, which therefore meets an existing
        // file rather than creating one.
        db.setDatabaseName(path());
        ASSERT_TRUE(db.open());
        QSqlQuery query(db);
        // Run in sequence: the tables before the rows put in them, then the user_version that
        // marks the file as being of version 1.
        for (const char *sql :
             {"CREATE TABLE basket_line (account TEXT NOT NULL, position INTEGER NOT NULL, reference TEXT NOT NULL,"
              " designation TEXT NOT NULL, stock_text TEXT NOT NULL, stock REAL, unit_price REAL NOT NULL,"
              " quantity INTEGER NOT NULL, PRIMARY KEY (account, position))",
              "CREATE TABLE basket_order (account TEXT PRIMARY KEY, reference TEXT NOT NULL, address TEXT NOT NULL,"
              " order_sequence INTEGER NOT NULL, order_number TEXT NOT NULL, maybe_sent_at TEXT NOT NULL)",
              "INSERT INTO basket_line VALUES ('CLT001', 0, 'CAB0010', 'Cordon', 'Stock: 4', 4, 1.5, 2)",
              "INSERT INTO basket_order VALUES ('CLT001', 'REF-7', 'Dépôt', 3, '', '')", "PRAGMA user_version=1"})
            ASSERT_TRUE(query.exec(QString::fromUtf8(sql))) << sql;
        db.close();
    }
    // Called after the block has ended, because Qt wants no QSqlDatabase or QSqlQuery still using
    // a connection when it is removed.
    QSqlDatabase::removeDatabase(QStringLiteral("first-version"));

    LocalDatabase database(path());
    // An empty notice means that the old file was taken over as it is, with nothing to tell the
    // user about a recovery.
    EXPECT_TRUE(database.recoveryNotice().isEmpty());
    const Basket::Saved basket = BasketStore(database).load(QStringLiteral("CLT001"));
    ASSERT_EQ(basket.lines.size(), 1u);
    EXPECT_EQ(basket.lines[0].reference, QStringLiteral("CAB0010"));
    EXPECT_EQ(basket.orderReference, QStringLiteral("REF-7"));
    // The sequence must survive along with the lines; the order recorded below takes the number
    // that follows it, CLT001-4.
    EXPECT_EQ(basket.orderSequence, 3);
    EXPECT_EQ(basket.name, QStringLiteral("Panier")) << "the basket kept becomes the account's first";
    EXPECT_EQ(BasketStore(database).list(QStringLiteral("CLT001")).size(), 1u);

    // The old file had no table for orders, so recording and listing one here shows that opening
    // it has added what the history needs.
    OrderHistory history(database);
    PastOrder fromSite = order("CLT001-4", QTime(8, 0), PastOrder::State::Sent, {line("A", 1, 1)});
    // order() sets no basket name, so it is given here; unlike the document, the name is expected
    // back from the list itself.
    fromSite.basket = QStringLiteral("Chantier Brest");
    history.record(QStringLiteral("CLT001"), fromSite);
    EXPECT_EQ(numbers(history.list(QStringLiteral("CLT001"))), QStringList{"CLT001-4 envoyée"});
    EXPECT_EQ(history.list(QStringLiteral("CLT001")).front().basket, QStringLiteral("Chantier Brest"));
}
