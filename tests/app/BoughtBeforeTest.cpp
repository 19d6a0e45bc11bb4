// "Déjà commandés" against the real demo server: after two orders, each article once with its
// last quantity, unit price and date, the most recently ordered first; the list's search; a
// tap opens the article at today's price, to add it.

#include "DemoWindow.h"
#include "app/list/ItemListView.h"
#include "app/list/SearchBox.h"
#include "app/pages/ItemLayouts.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>

using namespace solbargo;

// Plays one buyer's session from sign-in to basket in a single test slot, because each step rests
// on the orders sent before it. orderAndSend() takes the filled basket through the preview to the
// mail, and shown() turns the list's model into strings, so content and order are compared in one
// go. The steps share m_window, whose page, dialogs and basket carry over from one step to the
// next.
class BoughtBeforeTest : public DemoFixture {
    Q_OBJECT

private slots:
    void theArticlesOfTwoOrdersEachOnceThenOneAddedAgain();

private:
    // Orders the basket and sends it; true once the mail went.
    [[nodiscard]] bool orderAndSend();
    ItemListView *list() { return m_window->find<ItemListView>("boughtList"); }
    // "REF | last order" of each item shown.
    QStringList shown();
};

bool BoughtBeforeTest::orderAndSend()
{
    m_window->openBasket();
    m_window->order();
    // The sender field is filled only once the preview is up; any other page ends the helper with
    // false, which the caller's QVERIFY reports.
    if (m_window->page() != Page::OrderPreview)
        return false;
    m_window->find<QLineEdit>("senderEmailEdit")->setText(QStringLiteral("achats@rbs.example"));
    // Emptied so that entry 0 below can only come from this sending.
    m_window->dialogs().shown.clear();
    m_window->tap("sendButton");
    // settle() must come first, as the dialog is read after the wait. With no dialog, value(0)
    // yields a default entry and the result is false.
    const bool sent =
        m_window->settle() && m_window->dialogs().shown.value(0).text == QStringLiteral("Mail envoyé avec succès");
    m_window->dialogs().shown.clear();
    return sent;
}

QStringList BoughtBeforeTest::shown()
{
    QStringList items;
    ItemListModel &model = list()->items();
    for (int i = 0; i < model.count(); ++i)
        items << model.item(i).text(BoughtPart::Reference) + QStringLiteral(" | ")
                     + model.item(i).text(BoughtPart::LastOrder);
    return items;
}

void BoughtBeforeTest::theArticlesOfTwoOrdersEachOnceThenOneAddedAgain()
{
    m_window->signIn(QStringLiteral("rbs-achats"), QStringLiteral("Fibre2024"));
    QVERIFY(m_window->chooseCategory(Category::NetworkCable));
    QVERIFY(m_window->addToBasket(QStringLiteral("CAB0210"), 2));
    QVERIFY(orderAndSend());
    QVERIFY(m_window->chooseCategory(Category::NetworkCable));
    QVERIFY(m_window->addToBasket(QStringLiteral("CAB0200"), 5));
    // CAB0210 was ordered with quantity 2 before, so the list must show 1, neither 2 nor the sum
    // 3.
    QVERIFY(m_window->addToBasket(QStringLiteral("CAB0210"), 1));
    QVERIFY(orderAndSend());

    m_window->backToCategories();
    m_window->tap("boughtBeforeLink");
    QVERIFY(m_window->settle());
    QCOMPARE(m_window->page(), Page::BoughtBefore);
    const QString today = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
    QCOMPARE(shown(), (QStringList{QStringLiteral("CAB0200 | Qté: 5 · P.U: 0,95 € · le ") + today,
                                   QStringLiteral("CAB0210 | Qté: 1 · P.U: 1,35 € · le ") + today}));

    typeInto(list()->searchBox(), QStringLiteral("0210"));
    QCOMPARE(shown().size(), 1);
    // Row 0 counts among the items the search left, so it is CAB0210, which stood second in the
    // full list.
    m_window->tapItem(list(), 0, {200, 40});
    QVERIFY(m_window->settle());
    QVERIFY(QTest::qWaitFor([&] { return m_window->page() == Page::ArticleDetail; }, 30'000));
    QCOMPARE(m_window->find<QLabel>("referenceLabel")->text(), QStringLiteral("CAB0210"));
    QCOMPARE(m_window->find<QLabel>("unitPriceLabel")->text(), QStringLiteral("P.U: 1,35 €"));
    m_window->tap("addToBasketButton");
    QVERIFY(m_window->settle());
    QCOMPARE(m_window->page(), Page::BoughtBefore);
    m_window->openBasket();
    // A count of 1 also shows that the two sent orders left nothing behind in the basket.
    QCOMPARE(m_window->basketList()->items().count(), 1);
    QCOMPARE(m_window->basketList()->items().item(0).text(BasketPart::Reference), QStringLiteral("CAB0210"));
}

QTEST_MAIN(BoughtBeforeTest)
#include "BoughtBeforeTest.moc"
