#include "pages/ItemLayouts.h"
#include "list/ItemListModel.h"
#include "list/ItemListView.h"
#include "list/ItemStore.h"
#include "list/SearchBox.h"

#include <QListView>
#include <QPixmap>
#include <QSignalSpy>
#include <QTest>

using namespace solbargo;

class ItemListTest : public QObject {
    Q_OBJECT

private slots:
    void storeKeepsRowsAcrossChunks();
    void partUnderTap_data();
    void partUnderTap();
    void tapReportsTheItemAndThePart();
    void itemsHoldValuesByPart();
    void unknownPartsAreRefused();
    void filterShowsOnlyKeptItems();
    void updateReachesTheViewOnce();
    void searchAppliesTheRuleThenTells();
};

void ItemListTest::storeKeepsRowsAcrossChunks()
{
    ItemStore store(2, 1);
    const QPixmap marker(4, 4);
    for (int row = 0; row < 2500; ++row) {
        QCOMPARE(store.append(), row);
        store.text(row, 0) = QString::number(row);
        store.text(row, 1) = QStringLiteral("b%1").arg(row);
        store.picture(row, 0) = row % 2 ? &marker : nullptr;
    }
    // Removing a row early in the first chunk moves every later row down by one.
    store.removeAt(3);
    QCOMPARE(store.count(), 2499);
    QCOMPARE(store.text(3, 0), QStringLiteral("4"));
    QCOMPARE(store.text(1023, 1), QStringLiteral("b1024"));
    QCOMPARE(store.text(2498, 0), QStringLiteral("2499"));
    QCOMPARE(store.picture(1022, 0), &marker); // was row 1023
    // A row appended after the removal starts empty.
    const int fresh = store.append();
    QCOMPARE(fresh, 2499);
    QVERIFY(store.text(fresh, 0).isEmpty());
    QCOMPARE(store.picture(fresh, 0), nullptr);
    store.clear();
    QCOMPARE(store.count(), 0);
    QCOMPARE(store.append(), 0);
    QVERIFY(store.text(0, 1).isEmpty());
}

void ItemListTest::partUnderTap_data()
{
    QTest::addColumn<bool>("article");
    QTest::addColumn<QPointF>("pos");
    QTest::addColumn<int>("part");

    QTest::newRow("article photo icon") << true << QPointF(50, 70) << int(ArticlePart::Photo);
    QTest::newRow("article sheet icon") << true << QPointF(290, 70) << int(ArticlePart::Sheet);
    QTest::newRow("article basket icon") << true << QPointF(230, 70) << int(ArticlePart::Basket);
    QTest::newRow("basket icon over the price") << true << QPointF(230, 92) << int(ArticlePart::Basket);
    QTest::newRow("article designation") << true << QPointF(300, 20) << int(ArticlePart::Designation);
    QTest::newRow("article reference") << true << QPointF(20, 10) << int(ArticlePart::Reference);
    QTest::newRow("article price") << true << QPointF(150, 100) << int(ArticlePart::UnitPrice);
    QTest::newRow("article sheet mark") << true << QPointF(320, 100) << int(ArticlePart::SheetMark);
    QTest::newRow("article empty corner") << true << QPointF(370, 100) << -1;
    QTest::newRow("basket delete icon") << false << QPointF(300, 40) << int(BasketPart::Delete);
    QTest::newRow("basket quantity icon") << false << QPointF(20, 70) << int(BasketPart::Quantity);
    QTest::newRow("basket right of the bin") << false << QPointF(350, 40) << -1;
    QTest::newRow("basket beyond-stock notice") << false << QPointF(335, 76) << int(BasketPart::BeyondStock);
    QTest::newRow("basket line total") << false << QPointF(200, 20) << int(BasketPart::LineTotal);
}

void ItemListTest::partUnderTap()
{
    QFETCH(bool, article);
    QFETCH(QPointF, pos);
    QFETCH(int, part);
    const ItemLayout layout = article ? articleItemLayout() : basketLineLayout();
    const ItemObject *hit = layout.objectAt(pos);
    QCOMPARE(hit ? hit->part : -1, part);
}

void ItemListTest::tapReportsTheItemAndThePart()
{
    ItemListView list(basketLineLayout(), false);
    list.resize(380, 600);
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    for (int i = 0; i < 5; ++i)
        list.items().add().setText(BasketPart::Reference, QStringLiteral("REF-%1").arg(i));

    QSignalSpy taps(&list, &ItemListView::itemTapped);
    QListView *view = list.view();
    const QPoint at = view->visualRect(list.items().index(2)).topLeft() + QPoint(300, 40);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);

    QCOMPARE(taps.count(), 1);
    QCOMPARE(taps.first().at(0).toInt(), 2);
    QCOMPARE(taps.first().at(1).toPointF(), QPointF(300, 40));
    QCOMPARE(taps.first().at(2).toInt(), int(BasketPart::Delete));
    QCOMPARE(list.selectedIndex(), 2);
}

void ItemListTest::itemsHoldValuesByPart()
{
    ItemListModel model(articleItemLayout());
    const QPixmap camera(8, 8);
    ListItem item = model.add();
    item.setText(ArticlePart::Designation, QStringLiteral("Câble RJ45 cat. 6"));
    item.setText(ArticlePart::UnitPrice, QStringLiteral("P.U: 12,50 €"));
    item.setPicture(ArticlePart::Photo, &camera);

    ListItem again = model.item(0);
    QCOMPARE(again.text(ArticlePart::Designation), QStringLiteral("Câble RJ45 cat. 6"));
    QCOMPARE(again.text(ArticlePart::UnitPrice), QStringLiteral("P.U: 12,50 €"));
    QVERIFY(again.text(ArticlePart::Stock).isEmpty());
    // The item refers to the picture itself.
    QCOMPARE(again.picture(ArticlePart::Photo), &camera);
    QCOMPARE(again.picture(ArticlePart::Sheet), nullptr);
    QCOMPARE(model.data(model.index(0), Qt::DisplayRole).toString(), QStringLiteral("Câble RJ45 cat. 6"));
}

void ItemListTest::unknownPartsAreRefused()
{
    ItemListModel model(basketLineLayout());
    ListItem item = model.add();
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, item.setText(BasketPart(99), QStringLiteral("x")));
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, item.setText(BasketPart::Delete, QStringLiteral("x")));
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, (void)item.picture(BasketPart::Designation));
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, model.item(1));
}

void ItemListTest::filterShowsOnlyKeptItems()
{
    ItemListModel model(basketLineLayout());
    for (const char *name : {"alpha", "beta", "alphabet", "gamma"})
        model.add().setText(BasketPart::Designation, QLatin1String(name));

    model.setFilter([](const ListItem &item) { return item.text(BasketPart::Designation).startsWith(u"alpha"); });
    QCOMPARE(model.count(), 2);
    QCOMPARE(model.item(1).text(BasketPart::Designation), QStringLiteral("alphabet"));
    QCOMPARE(model.item(1).index(), 1);

    // Removing a shown item removes that item, not the one at the same stored place.
    model.removeAt(0);
    QCOMPARE(model.count(), 1);
    QCOMPARE(model.item(0).text(BasketPart::Designation), QStringLiteral("alphabet"));

    model.setFilter({});
    QCOMPARE(model.count(), 3);
    QStringList all;
    for (int i = 0; i < model.count(); ++i)
        all << model.item(i).text(BasketPart::Designation);
    QCOMPARE(all, (QStringList{"beta", "alphabet", "gamma"}));
}

void ItemListTest::updateReachesTheViewOnce()
{
    ItemListModel model(articleItemLayout());
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    QSignalSpy inserts(&model, &QAbstractItemModel::rowsInserted);
    QSignalSpy changes(&model, &QAbstractItemModel::dataChanged);

    model.beginUpdate();
    model.beginUpdate();
    for (int i = 0; i < 50; ++i)
        model.add().setText(ArticlePart::Reference, QString::number(i));
    model.endUpdate();
    QCOMPARE(resets.count(), 0);
    model.endUpdate();
    QCOMPARE(resets.count(), 1);
    QCOMPARE(inserts.count(), 0);
    QCOMPARE(changes.count(), 0);
    QCOMPARE(model.rowCount(), 50);

    model.item(7).setText(ArticlePart::Designation, QStringLiteral("changed"));
    QCOMPARE(changes.count(), 1);
    QCOMPARE(changes.first().first().toModelIndex().row(), 7);
}

void ItemListTest::searchAppliesTheRuleThenTells()
{
    ItemListView list(articleItemLayout(), true);
    list.resize(380, 400);
    for (const char *reference : {"RJ45-01", "FO-12", "RJ45-77"})
        list.items().add().setText(ArticlePart::Reference, QLatin1String(reference));

    QList<int> countsSeen;
    connect(&list, &ItemListView::searchChange, &list, [&] { countsSeen << list.items().count(); });

    // Without a rule the search hides nothing.
    list.searchBox()->setText(QStringLiteral("fo"));
    QCOMPARE(countsSeen, QList<int>{3});

    list.setSearchFilter([](const QString &search) -> ItemListModel::Filter {
        if (search.isEmpty())
            return {};
        return [search](const ListItem &item) {
            for (int slot = 0; slot < item.textCount(); ++slot) {
                if (item.textAt(slot).contains(search, Qt::CaseInsensitive))
                    return true;
            }
            return false;
        };
    });
    list.searchBox()->setText(QStringLiteral("rj45"));
    QCOMPARE(countsSeen, (QList<int>{3, 2}));
    QCOMPARE(list.items().item(1).text(ArticlePart::Reference), QStringLiteral("RJ45-77"));

    list.setSelectedIndex(1);
    QCOMPARE(list.selectedIndex(), 1);
    QCOMPARE(list.selected().text(ArticlePart::Reference), QStringLiteral("RJ45-77"));
    list.setSelectedIndex(2); // beyond the shown items
    QCOMPARE(list.selectedIndex(), -1);

    list.clearFilter();
    QCOMPARE(list.items().count(), 3);
}

QTEST_MAIN(ItemListTest)
#include "ItemListTest.moc"
