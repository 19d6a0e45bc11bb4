/*
 * Compares the HTML purchase order built from an order input with an expectation written
 * separately. Two helpers supply a matching pair, an input and its expected content; a test
 * changes both sides in the same way and asks orderDifference for the first departure, an empty
 * text meaning none. The tests cover the optional delivery block, the stock mark, an empty basket
 * and the escaping of inserted texts. Because the helpers return by value, one test's changes do
 * not reach another.
 */
#include "basket/OrderDocument.h"

#include "OrderFragments.h"

#include <gtest/gtest.h>

#include <functional>

using namespace solbargo;

namespace {

using solbargo::testing::ExpectedOrder;
using solbargo::testing::orderDifference;

// The base case leaves the delivery address and the stocks unset. The first and third lines are
// the same article on purpose: they must stay two rows. Any change here has to be mirrored in
// threeLineExpectation.
OrderDocumentInput threeLineOrder()
{
    OrderDocumentInput order;
    order.bannerImageUrl = QStringLiteral("https://www.solbargo.example/banniere.png");
    order.createdDate = QStringLiteral("14/03/2025");
    order.createdTime = QStringLiteral("09:05:07");
    // Filled by position: number, name, address, complement, postcode, town, country, then the
    // sales contact's email. The complement is left empty.
    order.customer = {QStringLiteral("C0042"),
                      QStringLiteral("Réseaux Dupont"),
                      QStringLiteral("12 rue des Lilas"),
                      QString(),
                      QStringLiteral("69003"),
                      QStringLiteral("Lyon"),
                      QStringLiteral("France"),
                      QStringLiteral("cial@dupont.example")};
    order.reference = QStringLiteral("CMD-2025-17");
    order.lines = {
        {.reference = QStringLiteral("RJ45-01"),
         .designation = QStringLiteral("Cordon RJ45 cat. 6 1 m"),
         .unitPrice = 2.5,
         .quantity = 4},
        {.reference = QStringLiteral("FO-LC"),
         .designation = QStringLiteral("Jarretière LC/LC"),
         .unitPrice = 12.5,
         .quantity = 3},
        {.reference = QStringLiteral("RJ45-01"),
         .designation = QStringLiteral("Cordon RJ45 cat. 6 1 m"),
         .unitPrice = 2.5,
         .quantity = 1},
    };
    // Fixed so that the amounts come out with a decimal comma whatever the machine's own settings
    // are.
    order.locale = QLocale(QLocale::French, QLocale::France);
    return order;
}

ExpectedOrder threeLineExpectation()
{
    // The total is 4 × 2.5 + 3 × 12.5 + 1 × 2.5 = 50. The customer has seven texts against eight
    // input fields, as the email is not expected in the document. The empty complement keeps its
    // place because its label is still printed.
    return {.banner = "https://www.solbargo.example/banniere.png",
            .date = "14/03/2025",
            .time = "09:05:07",
            .total = "50,00",
            .customer = {"C0042", "Réseaux Dupont", "12 rue des Lilas", "", "69003", "Lyon", "France"},
            .reference = "CMD-2025-17",
            .delivery = {},
            .rows = {
                {"RJ45-01", "Cordon RJ45 cat. 6 1 m", "P.U: 2,50 €", "HT: 10,00 €", "4"},
                {"FO-LC", "Jarretière LC/LC", "P.U: 12,50 €", "HT: 37,50 €", "3"},
                {"RJ45-01", "Cordon RJ45 cat. 6 1 m", "P.U: 2,50 €", "HT: 2,50 €", "1"},
            }};
}

} // namespace

TEST(OrderDocument, WithoutDeliveryAddressTheArticlesFollowTheCustomer)
{
    EXPECT_EQ(orderDifference(orderDocument(threeLineOrder()), threeLineExpectation()), "");
}

TEST(OrderDocument, WithDeliveryAddress)
{
    OrderDocumentInput order = threeLineOrder();
    order.delivery = DeliveryAddress{QStringLiteral("Chantier Part-Dieu"),
                                     QStringLiteral("5 place Béraudier"),
                                     QStringLiteral("Quai 2"),
                                     QStringLiteral("69003"),
                                     QStringLiteral("Lyon"),
                                     QStringLiteral("France")};
    ExpectedOrder expected = threeLineExpectation();
    // The outer braces fill the optional, the inner ones the list of six texts, in the order in
    // which the labels are printed.
    expected.delivery = {{"Chantier Part-Dieu", "5 place Béraudier", "Quai 2", "69003", "Lyon", "France"}};
    EXPECT_EQ(orderDifference(orderDocument(order), expected), "");
}

TEST(OrderDocument, ARowOrderedBeyondTheStockIsMarked)
{
    OrderDocumentInput order = threeLineOrder();
    // The mark depends on the quantity being strictly greater than the stock: 4 against 3 is
    // marked, 3 against 3 is not. Stocks may be fractional, so 1 against 0.5 is marked, which a
    // stock rounded up to 1 would miss. Lines are judged one by one, and an unset stock gives no
    // mark, as the other tests show.
    order.lines[0].stock = 3; // 4 ordered
    order.lines[1].stock = 3; // 3 ordered: within the stock
    order.lines[2].stock = 0.5; // 1 ordered
    ExpectedOrder expected = threeLineExpectation();
    expected.rows[0].beyondStock = true;
    expected.rows[2].beyondStock = true;
    EXPECT_EQ(orderDifference(orderDocument(order), expected), "");
}

TEST(OrderDocument, EmptyReferenceAndEmptyBasket)
{
    // With nothing to insert the frame remains: the reference's brackets are printed with nothing
    // between them, and the article table keeps its total row, now at 0,00.
    OrderDocumentInput order = threeLineOrder();
    order.reference.clear();
    order.lines.clear();
    ExpectedOrder expected = threeLineExpectation();
    expected.reference.clear();
    expected.rows.clear();
    expected.total = "0,00";
    EXPECT_EQ(orderDifference(orderDocument(order), expected), "");
}

TEST(OrderDocument, EveryInsertedValueIsEscaped)
{
    OrderDocumentInput order = threeLineOrder();
    // The address goes into a quoted attribute, so a bare double quote would end it and let the
    // rest become an attribute of its own. Escaping must therefore cover quotes as well as angle
    // brackets.
    order.bannerImageUrl = QStringLiteral("https://img.example/b.png?w=1&h=2\" onerror=\"alert(1)");
    order.customer.name = QStringLiteral("Dupont & Fils <SARL>");
    order.customer.address = QStringLiteral("1 rue de l'Église");
    order.reference = QStringLiteral("</font><script>alert('ref')</script>");
    order.delivery =
        DeliveryAddress{QStringLiteral("\"Dépôt\""), QStringLiteral("<b>2</b> quai"), QString(),
                        QStringLiteral("69007"),     QStringLiteral("Lyon"),          QStringLiteral("France")};
    order.lines = {{.reference = QStringLiteral("A&B"),
                    .designation = QStringLiteral("Câble <script>alert(\"x\")</script> & co"),
                    .unitPrice = 1,
                    .quantity = 2}};

    // Expectations hold the text as it stands in the HTML, already escaped, because orderFragments
    // inserts them unchanged.
    ExpectedOrder expected = threeLineExpectation();
    expected.banner = "https://img.example/b.png?w=1&amp;h=2&quot; onerror=&quot;alert(1)";
    expected.customer = {"C0042", "Dupont &amp; Fils &lt;SARL&gt;", "1 rue de l&#39;Église", "", "69003", "Lyon",
                         "France"};
    expected.reference = "&lt;/font&gt;&lt;script&gt;alert(&#39;ref&#39;)&lt;/script&gt;";
    expected.delivery = {{"&quot;Dépôt&quot;", "&lt;b&gt;2&lt;/b&gt; quai", "", "69007", "Lyon", "France"}};
    expected.rows = {{"A&amp;B", "Câble &lt;script&gt;alert(&quot;x&quot;)&lt;/script&gt; &amp; co", "P.U: 1,00 €",
                      "HT: 2,00 €", "2"}};
    expected.total = "2,00";
    const QString document = orderDocument(order);
    EXPECT_EQ(orderDifference(document, expected), "");
    // A second check that does not rely on the expected fragments: no script tag in any letter
    // case may appear anywhere in the document.
    EXPECT_FALSE(document.contains(QStringLiteral("<script"), Qt::CaseInsensitive));
}

// Each inserted field on its own, so that a single field written unescaped shows up.
TEST(OrderDocument, EachInsertedFieldIsEscapedOnItsOwn)
{
    // Holds the five characters that need escaping. The ampersand also reveals a wrong order of
    // replacement: if it were replaced after the angle brackets, "&lt;" would turn into
    // "&amp;lt;".
    const QString markup = QStringLiteral("<b>&\"'");
    const std::string escaped = "&lt;b&gt;&amp;&quot;&#39;";
    // One row changes the same field on both sides: insert puts the raw markup into the input,
    // expect puts the escaped form into the expectation. The field's name appears in the trace of
    // a failure.
    struct Row {
        const char *field;
        std::function<void(OrderDocumentInput &)> insert;
        std::function<void(ExpectedOrder &)> expect;
    };
    // The numeric indexes follow the label order used by orderFragments: 0 to 6 for the customer,
    // 0 to 5 for the delivery address. A field added to the document needs a row of its own here.
    // The lambdas refer to the two texts above, which outlive the table.
    const std::vector<Row> rows = {
        {"customer number", [&](auto &o) { o.customer.number = markup; }, [&](auto &e) { e.customer[0] = escaped; }},
        {"customer name", [&](auto &o) { o.customer.name = markup; }, [&](auto &e) { e.customer[1] = escaped; }},
        {"customer address", [&](auto &o) { o.customer.address = markup; }, [&](auto &e) { e.customer[2] = escaped; }},
        {"customer complement", [&](auto &o) { o.customer.complement = markup; },
         [&](auto &e) { e.customer[3] = escaped; }},
        {"customer postcode", [&](auto &o) { o.customer.postcode = markup; },
         [&](auto &e) { e.customer[4] = escaped; }},
        {"customer town", [&](auto &o) { o.customer.town = markup; }, [&](auto &e) { e.customer[5] = escaped; }},
        {"customer country", [&](auto &o) { o.customer.country = markup; }, [&](auto &e) { e.customer[6] = escaped; }},
        {"order reference", [&](auto &o) { o.reference = markup; }, [&](auto &e) { e.reference = escaped; }},
        {"delivery name", [&](auto &o) { o.delivery->name = markup; }, [&](auto &e) { (*e.delivery)[0] = escaped; }},
        {"delivery address", [&](auto &o) { o.delivery->address = markup; },
         [&](auto &e) { (*e.delivery)[1] = escaped; }},
        {"delivery complement", [&](auto &o) { o.delivery->complement = markup; },
         [&](auto &e) { (*e.delivery)[2] = escaped; }},
        {"delivery postcode", [&](auto &o) { o.delivery->postcode = markup; },
         [&](auto &e) { (*e.delivery)[3] = escaped; }},
        {"delivery town", [&](auto &o) { o.delivery->town = markup; }, [&](auto &e) { (*e.delivery)[4] = escaped; }},
        {"delivery country", [&](auto &o) { o.delivery->country = markup; },
         [&](auto &e) { (*e.delivery)[5] = escaped; }},
        {"line reference", [&](auto &o) { o.lines[1].reference = markup; },
         [&](auto &e) { e.rows[1].reference = escaped; }},
        {"line designation", [&](auto &o) { o.lines[1].designation = markup; },
         [&](auto &e) { e.rows[1].designation = escaped; }},
        {"date", [&](auto &o) { o.createdDate = markup; }, [&](auto &e) { e.date = escaped; }},
        {"time", [&](auto &o) { o.createdTime = markup; }, [&](auto &e) { e.time = escaped; }},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.field);
        OrderDocumentInput order = threeLineOrder();
        // Must be set before insert and expect run, since the delivery rows dereference the
        // optional on both sides.
        order.delivery = DeliveryAddress{QStringLiteral("Dépôt"), QStringLiteral("2 quai"), QStringLiteral("Porte 3"),
                                         QStringLiteral("69007"), QStringLiteral("Lyon"),   QStringLiteral("France")};
        ExpectedOrder expected = threeLineExpectation();
        expected.delivery = {{"Dépôt", "2 quai", "Porte 3", "69007", "Lyon", "France"}};
        row.insert(order);
        row.expect(expected);
        // Everything but the one changed field keeps its plain value, so the reported fragment
        // points straight at the field that was written unescaped.
        EXPECT_EQ(orderDifference(orderDocument(order), expected), "");
    }
}
