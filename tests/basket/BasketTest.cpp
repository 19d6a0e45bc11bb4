// The basket as a plain object: what each change does to its lines, its reference and its
// address, and which of its signals tells the pages.
#include "basket/Basket.h"

#include <gtest/gtest.h>

#include <QDate>

#include <functional>
#include <stdexcept>

using namespace solbargo;

namespace {

BasketLine article(const char *reference, int quantity, double unitPrice = 2.5)
{
    return {.reference = QString::fromLatin1(reference),
            .designation = QStringLiteral("Article ") + QLatin1String(reference),
            .stockText = QStringLiteral("Stock: 10"),
            .stock = 10,
            .unitPrice = unitPrice,
            .quantity = quantity};
}

// Counts and not flags, so that a signal sent twice for one change fails the case.
struct Signals {
    int lines = 0, reference = 0, address = 0;
    bool operator==(const Signals &) const = default;
};

// What a basket holds, in short: "reference x quantity" per line.
QStringList shortLines(const Basket &basket)
{
    QStringList lines;
    for (const BasketLine &line : basket.lines())
        lines << line.reference + QStringLiteral(" x") + QString::number(line.quantity);
    return lines;
}

} // namespace

// Each case starts from a new basket of A x1, B x2 and C x3 with REF-1 and address 1, so the cases
// can be read and reordered on their own.
TEST(Basket, ChangesAndTheirSignals)
{
    const struct {
        const char *what;
        std::function<void(Basket &)> change;
        QStringList lines;
        const char *reference;
        int addressIndex;
        // In the order of the struct: lines, reference, address. {1, 0, 0} means one linesChanged
        // and nothing else.
        Signals told;
    } cases[] = {
        {"add", [](Basket &b) { b.add(article("D", 4)); }, {"A x1", "B x2", "C x3", "D x4"}, "REF-1", 1, {1, 0, 0}},
        {"same article again adds to its line",
         [](Basket &b) { b.add(article("B", 5)); },
         {"A x1", "B x7", "C x3"},
         "REF-1",
         1,
         {1, 0, 0}},
        {"change a quantity", [](Basket &b) { b.setQuantity(1, 7); }, {"A x1", "B x7", "C x3"}, "REF-1", 1, {1, 0, 0}},
        {"remove the middle line", [](Basket &b) { b.remove(1); }, {"A x1", "C x3"}, "REF-1", 1, {1, 0, 0}},
        {"empty keeps reference and address", [](Basket &b) { b.clear(); }, {}, "REF-1", 1, {1, 0, 0}},
        {"after an order nothing stays", [](Basket &b) { b.clearOrder(); }, {}, "", -1, {1, 1, 1}},
        {"a job site's basket after an order keeps its address, its name the reference",
         [](Basket &b) {
             // The counts cover both calls together: the lines go, the reference turns from REF-1
             // into the name, and the address stays at 1, hence {1, 1, 0}.
             b.setName(QStringLiteral("Chantier Brest"));
             b.clearOrder();
         },
         {},
         "Chantier Brest",
         1,
         {1, 1, 0}},
        {"the same reference again tells nobody",
         [](Basket &b) { b.setOrderReference(QStringLiteral("REF-1")); },
         {"A x1", "B x2", "C x3"},
         "REF-1",
         1,
         {0, 0, 0}},
        {"another address",
         [](Basket &b) { b.setDeliveryAddress(0, QStringLiteral("Dépôt")); },
         {"A x1", "B x2", "C x3"},
         "REF-1",
         0,
         {0, 0, 1}},
    };
    for (const auto &c : cases) {
        Basket basket;
        basket.add(article("A", 1));
        basket.add(article("B", 2));
        basket.add(article("C", 3));
        basket.setOrderReference(QStringLiteral("REF-1"));
        basket.setDeliveryAddress(1, QStringLiteral("Entrepôt"));
        // Connected only after the basket is filled; otherwise the three add() calls and the two
        // setters would be counted with the change under test.
        Signals told;
        QObject::connect(&basket, &Basket::linesChanged, [&] { ++told.lines; });
        QObject::connect(&basket, &Basket::orderReferenceChanged, [&] { ++told.reference; });
        QObject::connect(&basket, &Basket::deliveryAddressChanged, [&] { ++told.address; });

        c.change(basket);

        EXPECT_EQ(shortLines(basket), c.lines) << c.what;
        EXPECT_EQ(basket.orderReference(), QString::fromUtf8(c.reference)) << c.what;
        EXPECT_EQ(basket.deliveryAddressIndex(), c.addressIndex) << c.what;
        EXPECT_TRUE(told == c.told) << c.what << ": " << told.lines << told.reference << told.address;
    }
}

TEST(Basket, TotalAndStock)
{
    Basket basket;
    basket.add(article("A", 4, 2.5));
    basket.add(article("B", 3, 0.35));
    // 4 x 2.5 + 3 x 0.35 = 10 + 1.05. The comparison allows for the last bits, as 0.35 has no
    // exact binary form.
    EXPECT_DOUBLE_EQ(basket.total(), 11.05);
    // Ten in stock: eleven may be ordered, and it is said.
    EXPECT_FALSE(basket.line(0).beyondStock());
    EXPECT_EQ(stockNotice(basket.line(0)), QStringLiteral("Stock: 10"));
    basket.setQuantity(0, 11);
    EXPECT_TRUE(basket.line(0).beyondStock());
    EXPECT_EQ(stockNotice(basket.line(0)), QStringLiteral("Stock: 10 — commande au-delà du stock"));
    BasketLine guest = article("C", 500);
    // No stock means unknown, not zero: even 500 is then not beyond it. The line need not be in a
    // basket, since the answer depends on the line alone.
    guest.stock.reset(); // a guest is not told the stock
    EXPECT_FALSE(guest.beyondStock());
}

TEST(Basket, AnOrderKeepsItsNumberUntilItHasGone)
{
    Basket basket;
    const QDate day(2026, 12, 15);
    basket.numberOrder(QStringLiteral("CLT003"), day, 1);
    EXPECT_EQ(basket.orderNumber(), QStringLiteral("CLT003-20261215-1"));
    // Every try to send the same order keeps its number.
    basket.numberOrder(QStringLiteral("CLT003"), day.addDays(1), 2);
    // The second call came with the next day and sequence 2, and both are ignored while a number
    // is set. Otherwise one order could go out under two numbers.
    EXPECT_EQ(basket.orderNumber(), QStringLiteral("CLT003-20261215-1"));
    basket.setMaybeSentAt(QDateTime(day, QTime(10, 0)));
    // Once sent, the next order takes the number it is given; the last one given stays known.
    basket.clearOrder();
    EXPECT_TRUE(basket.orderNumber().isEmpty());
    EXPECT_FALSE(basket.maybeSentAt().isValid());
    // clearOrder() drops the number and the "maybe sent" time but not the sequence, so what this
    // basket has already used is still known when the next number is asked for.
    EXPECT_EQ(basket.orderSequence(), 1);
    // With no number set any more, the same arguments that were ignored above now count: the day
    // after the 15th and sequence 2 give 20261216-2.
    basket.numberOrder(QStringLiteral("CLT003"), day.addDays(1), 2);
    EXPECT_EQ(basket.orderNumber(), QStringLiteral("CLT003-20261216-2"));
    // The number survives a restart with the rest.
    Basket again;
    again.restore(basket.saved());
    EXPECT_EQ(again.orderNumber(), QStringLiteral("CLT003-20261216-2"));
    EXPECT_EQ(again.orderSequence(), 2);
}

TEST(Basket, RepriceTakesTheLatestPriceAndKeepsTheQuantity)
{
    Basket basket;
    basket.add(article("A", 4, 2.5));
    basket.add(article("B", 3, 1.0));
    int told = 0;
    QObject::connect(&basket, &Basket::linesChanged, [&] { ++told; });
    // Builds the catalogue's side from the same helper as the basket's lines, so that only the
    // price can differ. The quantity of 1 is dropped, because the Article is given none.
    const auto listed = [](const char *reference, double unitPrice) {
        const BasketLine line = article(reference, 1, unitPrice);
        return Article{.reference = line.reference,
                       .designation = line.designation,
                       .stockText = line.stockText,
                       .stock = line.stock,
                       .unitPrice = unitPrice};
    };
    // The map is keyed by reference. A is in both and takes 2.75, Z is on no line of the basket,
    // and B, missing from the map, must keep its 1.0.
    basket.reprice({{QStringLiteral("A"), listed("A", 2.75)}, {QStringLiteral("Z"), listed("Z", 9)}});
    EXPECT_EQ(basket.line(0).unitPrice, 2.75);
    EXPECT_EQ(basket.line(0).quantity, 4);
    EXPECT_EQ(basket.line(1).unitPrice, 1.0);
    // A quantity is the buyer's and a price the catalogue's: the call changes one without the
    // other, and tells it once.
    EXPECT_EQ(told, 1);
    basket.reprice({{QStringLiteral("A"), listed("A", 2.75)}});
    EXPECT_EQ(told, 1) << "nothing newer, nothing told";
}

TEST(Basket, LinesThatDoNotExistAreRefused)
{
    Basket basket;
    basket.add(article("A", 1));
    EXPECT_THROW(basket.line(1), std::out_of_range);
    // With one line the only valid index is 0, so both sides are tried: -1 below it and 1 above
    // it.
    EXPECT_THROW(basket.setQuantity(-1, 2), std::out_of_range);
    EXPECT_THROW(basket.remove(1), std::out_of_range);
    // A refused call must leave the basket as it was, not half changed.
    EXPECT_EQ(shortLines(basket), QStringList{QStringLiteral("A x1")});
}
