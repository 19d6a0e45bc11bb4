/*
 * Tests the item list from the bottom up: the store that keeps rows, the layouts that place parts,
 * the model, the search, and the view with its search box. Texts and pictures are set by part
 * through a ListItem, and the model reports the changes to the view. A search hides and reorders
 * what is shown but leaves the stored order alone, so many tests compare an item's shown place
 * with its stored one. The search tests come in layers: matching of words, the claim that a new
 * text narrows the old one, filtering, and ranking. Most of the tests need no window on the
 * screen; those that click do.
 */
#include "app/list/ItemDelegate.h"
#include "app/list/ItemListModel.h"
#include "app/list/ItemListView.h"
#include "app/list/ItemStore.h"
#include "app/list/SearchBox.h"
#include "app/list/SearchRank.h"
#include "app/list/SearchWords.h"
#include "app/pages/ItemLayouts.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QListView>
#include <QPixmap>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <cmath>

using namespace solbargo;

class ItemListTest : public QObject {
    Q_OBJECT

private slots:
    void storeKeepsRowsAcrossChunks();
    void partUnderTap_data();
    void partUnderTap();
    void tapReportsTheItemAndThePart();
    void designationsWrapOnTwoLines_data();
    void designationsWrapOnTwoLines();
    void beyondStockNoticeStandsClear();
    void itemsHoldValuesByPart();
    void unknownPartsAreRefused();
    void filterShowsOnlyKeptItems();
    void rankedItemsKeepTheirPlaceThroughChanges();
    void updateReachesTheViewOnce();
    void searchWords_data();
    void searchWords();
    void narrowingIsOnlyClaimedWhenItHolds_data();
    void narrowingIsOnlyClaimedWhenItHolds();
    void searchKeepsItemsWithEveryWordThenTells();
    void searchRanksWhatItFinds();
    void searchBoxClearButtonComesWithTheFirstText();
};

void ItemListTest::storeKeepsRowsAcrossChunks()
{
    // Two texts and one picture for each row.
    ItemStore store(2, 1);
    const QPixmap marker(4, 4);
    for (int row = 0; row < 2500; ++row) {
        // append() returns the index of the new row, which is the count before the call.
        QCOMPARE(store.append(), row);
        store.text(row, 0) = QString::number(row);
        store.text(row, 1) = QStringLiteral("b%1").arg(row);
        store.picture(row, 0) = row % 2 ? &marker : nullptr;
    }
    // Removing a row early in the first chunk moves every later row down by one.
    store.removeAt(3);
    QCOMPARE(store.count(), 2499);
    QCOMPARE(store.text(3, 0), QStringLiteral("4"));
    // From row 3 on, row r now holds what was in row r + 1, so 1023 shows b1024 and the last row,
    // 2498, shows 2499.
    QCOMPARE(store.text(1023, 1), QStringLiteral("b1024"));
    QCOMPARE(store.text(2498, 0), QStringLiteral("2499"));
    // Odd rows were given the marker; 1022 is even, so finding the marker there proves that the
    // pictures moved along with the texts.
    QCOMPARE(store.picture(1022, 0), &marker); // was row 1023
    // A row appended after the removal starts empty.
    const int fresh = store.append();
    // Before the removal, row 2499 existed and held the text 2499 and the marker. Reusing that
    // place without emptying it would bring them back.
    QCOMPARE(fresh, 2499);
    QVERIFY(store.text(fresh, 0).isEmpty());
    QCOMPARE(store.picture(fresh, 0), nullptr);
    store.clear();
    QCOMPARE(store.count(), 0);
    QCOMPARE(store.append(), 0);
    // The same after clear(): row 0 held b0 before.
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
    // Where the icon and the price text overlap, the icon takes the tap.
    QTest::newRow("basket icon over the price") << true << QPointF(230, 92) << int(ArticlePart::Basket);
    QTest::newRow("article designation") << true << QPointF(300, 20) << int(ArticlePart::Designation);
    QTest::newRow("article reference") << true << QPointF(20, 10) << int(ArticlePart::Reference);
    QTest::newRow("article price") << true << QPointF(150, 100) << int(ArticlePart::UnitPrice);
    QTest::newRow("article sheet mark") << true << QPointF(320, 100) << int(ArticlePart::SheetMark);
    // The value -1 stands for a place with no object under it.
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
    // objectAt() returns null where nothing is hit, which is turned into the -1 used in the table.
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
    // The offset is counted from the item's corner, and the signal must give back this same offset
    // rather than the place in the viewport.
    const QPoint at = view->visualRect(list.items().index(2)).topLeft() + QPoint(300, 40);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);

    QCOMPARE(taps.count(), 1);
    QCOMPARE(taps.first().at(0).toInt(), 2);
    QCOMPARE(taps.first().at(1).toPointF(), QPointF(300, 40));
    // itemTapped carries the part as a number, where itemClickEx gives the object's name.
    QCOMPARE(taps.first().at(2).toInt(), int(BasketPart::Delete));
    QCOMPARE(list.selectedIndex(), 2);
}

void ItemListTest::designationsWrapOnTwoLines_data()
{
    QTest::addColumn<int>("list");
    QTest::addColumn<int>("part");
    QTest::newRow("article") << 0 << int(ArticlePart::Designation);
    QTest::newRow("search result") << 1 << int(SearchResultPart::Designation);
    QTest::newRow("basket line") << 2 << int(BasketPart::Designation);
}

// Two articles that differ only at the end of their designation stay apart; a designation
// longer than two lines ends with "…" after a whole word.
void ItemListTest::designationsWrapOnTwoLines()
{
    QFETCH(int, list);
    QFETCH(int, part);
    // The number in the table picks the layout: 0 for articles, 1 for search results, 2 for basket
    // lines.
    const ItemLayout layout = list == 0 ? articleItemLayout() : list == 1 ? searchResultLayout() : basketLineLayout();
    const ItemObject *designation = layout.find(part);
    QVERIFY(designation);
    QFont font = QApplication::font();
    // The wrapping depends on the measured width of the text, so the metrics must use the pixel
    // size of the layout.
    font.setPixelSize(layout.fontPixelSize());
    const QFontMetrics metrics(font);

    // Only 500 and 1000 tell these two apart. Text returned unchanged means that nothing was cut
    // at the end.
    for (const QString &whole : {QStringLiteral("Câble Cat6A F/FTP AWG23 LSOH touret 500 m"),
                                 QStringLiteral("Câble Cat6A F/FTP AWG23 LSOH touret 1000 m")})
        QCOMPARE(fitText(*designation, whole, metrics).text, whole);

    const QString longer = QStringLiteral("Câble Cat7 S/FTP 1000 MHz LSOH touret 1000 m, gaine orange, marquage "
                                          "métrique, conditionné sur palette consignée");
    const FittedText fitted = fitText(*designation, longer, metrics);
    QVERIFY2(fitted.text.endsWith(QChar(0x2026)), qPrintable(fitted.text));
    // Without the closing ellipsis, what remains must be an unchanged beginning of the original
    // text.
    const QString kept = fitted.text.chopped(1);
    QVERIFY(longer.startsWith(kept));
    // The first character left out is a space, so the cut falls after a whole word and no blank
    // stands before the ellipsis.
    QCOMPARE(longer.at(kept.size()), QLatin1Char(' '));
    const QRect drawn = metrics.boundingRect(designation->rect.toRect(), fitted.flags, fitted.text);
    // Taller than one line proves that the text wrapped. The next check allows two pixels of
    // rounding above two lines.
    QVERIFY2(drawn.height() > metrics.lineSpacing(), "wrapped");
    QVERIFY2(drawn.height() <= 2 * metrics.lineSpacing() + 2, "two lines at most");
}

// "Au-delà du stock" is drawn on its own ground, clear of the bin and of every other part, so a
// selected line leaves it as readable as any other.
void ItemListTest::beyondStockNoticeStandsClear()
{
    const ItemLayout layout = basketLineLayout();
    const ItemObject *notice = layout.find(int(BasketPart::BeyondStock));
    QVERIFY(notice && notice->backdrop.isValid());
    for (const ItemObject &other : layout.objects()) {
        if (other.part != notice->part)
            QVERIFY2(!other.rect.intersects(notice->rect), qPrintable(QString::number(other.part)));
    }
    // Relative luminance as the WCAG contrast formula defines it: each channel is made linear,
    // then weighted. Black gives 0 and white gives 1.
    const auto luminance = [](QColor c) {
        const auto linear = [](qreal v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * linear(c.redF()) + 0.7152 * linear(c.greenF()) + 0.0722 * linear(c.blueF());
    };
    // The lighter colour has to be on top of the fraction, whichever of text and ground it is.
    const qreal lighter = std::max(luminance(notice->color), luminance(notice->backdrop));
    const qreal darker = std::min(luminance(notice->color), luminance(notice->backdrop));
    // The ratio runs from 1 for equal colours to 21 for black on white, (1 + 0.05) / (0 + 0.05).
    // The limit of 4.5 is the WCAG minimum for normal text.
    QVERIFY((lighter + 0.05) / (darker + 0.05) >= 4.5);
}

void ItemListTest::itemsHoldValuesByPart()
{
    ItemListModel model(articleItemLayout());
    const QPixmap camera(8, 8);
    ListItem item = model.add();
    item.setText(ArticlePart::Designation, QStringLiteral("Câble RJ45 cat. 6"));
    item.setText(ArticlePart::UnitPrice, QStringLiteral("P.U: 12,50 €"));
    item.setPicture(ArticlePart::Photo, &camera);

    // A ListItem is a handle on the model's row: a second one for the same row reads what the
    // first has written.
    ListItem again = model.item(0);
    QCOMPARE(again.text(ArticlePart::Designation), QStringLiteral("Câble RJ45 cat. 6"));
    QCOMPARE(again.text(ArticlePart::UnitPrice), QStringLiteral("P.U: 12,50 €"));
    QVERIFY(again.text(ArticlePart::Stock).isEmpty());
    // The item refers to the picture itself.
    QCOMPARE(again.picture(ArticlePart::Photo), &camera);
    // A picture never set reads as null, as a text never set reads as empty.
    QCOMPARE(again.picture(ArticlePart::Sheet), nullptr);
    // For Qt's own use of the model, the text of an article is its designation.
    QCOMPARE(model.data(model.index(0), Qt::DisplayRole).toString(), QStringLiteral("Câble RJ45 cat. 6"));
}

void ItemListTest::unknownPartsAreRefused()
{
    ItemListModel model(basketLineLayout());
    ListItem item = model.add();
    // Refused in three ways: a part that is not in the layout, a text for a part that is a
    // picture, and a picture asked of a part that is a text.
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, item.setText(BasketPart(99), QStringLiteral("x")));
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, item.setText(BasketPart::Delete, QStringLiteral("x")));
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, (void)item.picture(BasketPart::Designation));
    // The model holds one item, so 0 is its only valid index.
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, model.item(1));
}

void ItemListTest::filterShowsOnlyKeptItems()
{
    ItemListModel model(basketLineLayout());
    for (const char *name : {"alpha", "beta", "alphabet", "gamma"})
        model.add().setText(BasketPart::Designation, QLatin1String(name));

    // A word is found inside a longer one too, so alpha keeps both alpha and alphabet.
    model.search(SearchWords(u"alpha"));
    QCOMPARE(model.count(), 2);
    QCOMPARE(model.item(1).text(BasketPart::Designation), QStringLiteral("alphabet"));
    // index() is the place among the items shown: alphabet is stored at 2 but shown at 1.
    QCOMPARE(model.item(1).index(), 1);

    // Removing a shown item removes that item, not the one at the same stored place.
    model.removeAt(0);
    QCOMPARE(model.count(), 1);
    QCOMPARE(model.item(0).text(BasketPart::Designation), QStringLiteral("alphabet"));

    model.showAll();
    QCOMPARE(model.count(), 3);
    QStringList all;
    for (int i = 0; i < model.count(); ++i)
        all << model.item(i).text(BasketPart::Designation);
    // The items hidden by the search were kept all along and come back in the order they were
    // added.
    QCOMPARE(all, (QStringList{"beta", "alphabet", "gamma"}));
}

// Ranked, the items shown are no longer in stored order: each still knows its place, a change
// reaches the row it is shown on, and a removal removes the item shown there.
void ItemListTest::rankedItemsKeepTheirPlaceThroughChanges()
{
    ItemListModel model(articleItemLayout());
    // The order of a search's results is drawn from these two parts.
    model.rankSearchBy(int(ArticlePart::Reference), int(ArticlePart::Designation));
    for (const char *reference : {"B1", "A2", "G", "A1", "B2"}) {
        ListItem item = model.add();
        item.setText(ArticlePart::Reference, QLatin1String(reference));
        item.setText(ArticlePart::Designation,
                     reference[0] == 'G' ? QStringLiteral("Gaine") : QStringLiteral("Cordon ab"));
    }
    const auto shown = [&model] {
        QStringList references;
        for (int i = 0; i < model.count(); ++i) {
            references << model.item(i).text(ArticlePart::Reference);
            // Puts an extra entry in the list when an item's own index disagrees with the place it
            // was read from, so that every comparison below checks this as well.
            if (model.item(i).index() != i)
                references << QStringLiteral("(misplaced)");
        }
        return references;
    };
    model.search(SearchWords(u"cordon a"));
    // Gaine lacks the word cordon and is left out. References beginning with a come before those
    // that match only through the designation; within a rank the stored order holds, so A2
    // precedes A1.
    QCOMPARE(shown(), (QStringList{"A2", "A1", "B1", "B2"}));

    QSignalSpy changes(&model, &QAbstractItemModel::dataChanged);
    // Shown item 1 is A1, stored at 3. The change must be announced for row 1, the row the view
    // knows.
    model.item(1).setText(ArticlePart::Stock, QStringLiteral("Stock : 12"));
    QCOMPARE(changes.count(), 1);
    QCOMPARE(changes.first().first().toModelIndex().row(), 1);

    // Removes A2, which is shown first but stored second; B1, the first one stored, must stay.
    model.removeAt(0);
    QCOMPARE(shown(), (QStringList{"A1", "B1", "B2"}));
    // Added while the search applies: shown last until the search runs again.
    ListItem added = model.add();
    added.setText(ArticlePart::Reference, QStringLiteral("A3"));
    added.setText(ArticlePart::Designation, QStringLiteral("Cordon ab"));
    QCOMPARE(shown(), (QStringList{"A1", "B1", "B2", "A3"}));
    // Within the items shown, ranked afresh, in stored order within a rank.
    model.search(SearchWords(u"cordon b"), true);
    QCOMPARE(shown(), (QStringList{"B1", "B2", "A1", "A3"}));
    model.showAll();
    // Stored order again, with G back, A2 gone and A3 at the end where it was added.
    QCOMPARE(shown(), (QStringList{"B1", "G", "A1", "B2", "A3"}));
}

void ItemListTest::updateReachesTheViewOnce()
{
    ItemListModel model(articleItemLayout());
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    QSignalSpy inserts(&model, &QAbstractItemModel::rowsInserted);
    QSignalSpy changes(&model, &QAbstractItemModel::dataChanged);

    // Updates may be nested: the first endUpdate() announces nothing, and only the one matching
    // the outermost beginUpdate() does.
    model.beginUpdate();
    model.beginUpdate();
    for (int i = 0; i < 50; ++i)
        model.add().setText(ArticlePart::Reference, QString::number(i));
    model.endUpdate();
    QCOMPARE(resets.count(), 0);
    model.endUpdate();
    // One reset stands for all 50 additions and their texts, so no insertions or changes are
    // announced one by one.
    QCOMPARE(resets.count(), 1);
    QCOMPARE(inserts.count(), 0);
    QCOMPARE(changes.count(), 0);
    QCOMPARE(model.rowCount(), 50);

    model.item(7).setText(ArticlePart::Designation, QStringLiteral("changed"));
    // Outside an update, a change of text is announced at once and for its own row only.
    QCOMPARE(changes.count(), 1);
    QCOMPARE(changes.first().first().toModelIndex().row(), 7);
}

void ItemListTest::searchWords_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("found");
    QTest::newRow("accents and capitals ignored") << "Câble RJ45 CAT6"
                                                  << "cable rj45" << true;
    QTest::newRow("typed accents ignored too") << "Cable reseau"
                                               << "CÂBLE RÉSEAU" << true;
    QTest::newRow("words in any order") << "Câble RJ45 CAT6"
                                        << "cat6 câble" << true;
    QTest::newRow("every word needed") << "Câble RJ45 CAT6"
                                       << "câble fibre" << false;
    // The slash belongs to the word: lc/l is found as it stands within lc/lc.
    QTest::newRow("word within a word") << "Jarretière LC/LC"
                                        << "lc/l jarre" << true;
    QTest::newRow("blanks of any kind between words") << "Cordon gris"
                                                      << "\tgris  \n cordon " << true;
    QTest::newRow("ligatures opened") << "Œuvre d'ÆSOPE"
                                      << "oeuvre aesope" << true;
    QTest::newRow("sharp s") << "Straße"
                             << "STRASSE" << true;
    QTest::newRow("superscript") << "Section 2,5 mm²"
                                 << "mm2" << true;
    QTest::newRow("beyond Latin-1") << "ΣΊΓΜΑ Ǖber"
                                    << "σιγμα uber" << true;
    QTest::newRow("surrogate pair kept") << "x😀y"
                                         << "😀y" << true;
    // Found although the text reads 12,50: a closing zero does not change the value of a decimal
    // number.
    QTest::newRow("price text") << "P.U: 12,50 €"
                                << "12,5 €" << true;
    QTest::newRow("no match") << "Câble"
                              << "zzz" << false;
    // A number typed stands for a whole number.
    QTest::newRow("number alone") << "Cordon Cat5e F/UTP 2 m"
                                  << "2" << true;
    QTest::newRow("number within a longer one") << "Cordon Cat5e F/UTP 12 m"
                                                << "2" << false;
    QTest::newRow("number at the start of a longer one") << "Cordon Cat5e F/UTP 20 m"
                                                         << "2" << false;
    // The 2 is followed by a comma and a digit, so it is only part of the number 2,5.
    QTest::newRow("number before a decimal part") << "Cordon slim 2,5 m"
                                                  << "2" << false;
    QTest::newRow("number after a decimal point") << "Câble HDMI 1.2"
                                                  << "2" << false;
    // Letters close a number as blanks do: in 3G2,5 both 3 and 2,5 count as whole numbers.
    QTest::newRow("number against letters") << "Câble 3G2,5 (le mètre)"
                                            << "3 2,5" << true;
    QTest::newRow("digits of a word") << "Cordon Cat5e"
                                      << "5" << true;
    QTest::newRow("decimal number lengthened by zeros") << "P.U: 12,500 €"
                                                        << "12,5" << true;
    QTest::newRow("decimal number lengthened by digits") << "P.U: 12,55 €"
                                                         << "12,5" << false;
    // Zeros are ignored only after decimals that were typed: 12,5 finds 12,500, but 2 does not
    // find 2.0.
    QTest::newRow("whole number not lengthened by zeros") << "Câble HDMI 2.0"
                                                          << "2" << false;
    // A typed word that mixes letters and digits is matched as plain text, so rj4 is found within
    // rj45.
    QTest::newRow("digits within a word typed") << "Cordon RJ45"
                                                << "rj4" << true;
}

void ItemListTest::searchWords()
{
    QFETCH(QString, text);
    QFETCH(QString, typed);
    QFETCH(bool, found);
    // SearchWords folds the typed text itself, while the text searched must be folded by the
    // caller.
    QCOMPARE(SearchWords(typed).foundIn(foldForSearch(text)), found);
}

void ItemListTest::narrowingIsOnlyClaimedWhenItHolds_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    // True when whatever the new text finds was already found by the old one. Only then may a
    // search look at the shown items alone; a wrong true would lose items.
    QTest::addColumn<bool>("narrows");
    QTest::newRow("letter added") << "cor"
                                  << "cord" << true;
    QTest::newRow("word added") << "cordon"
                                << "cordon gris" << true;
    // An empty text finds everything, so any text narrows it.
    QTest::newRow("from nothing") << ""
                                  << "c" << true;
    QTest::newRow("letter removed") << "cord"
                                    << "cor" << false;
    QTest::newRow("word replaced") << "cordon"
                                   << "câble" << false;
    // The old word need not stand at the start of the new one: whatever holds cord also holds ord.
    QTest::newRow("letter added in front") << "ord"
                                           << "cord" << true;
    QTest::newRow("word dropped") << "cordon gris"
                                  << "cordon" << false;
    // A number finds whole numbers only: a longer word narrows only where it closes the number.
    QTest::newRow("digit added to a number") << "cordon 2"
                                             << "cordon 20" << false;
    QTest::newRow("letter added to a number") << "2"
                                              << "2m" << false;
    QTest::newRow("decimal part added") << "2"
                                        << "2,5" << false;
    // In x2m the 2 has a letter on either side, so any text holding x2m also holds a whole 2.
    QTest::newRow("number closed within a word") << "2"
                                                 << "x2m" << true;
    QTest::newRow("word added after a number") << "cordon 2"
                                               << "cordon 2 m" << true;
    QTest::newRow("digit added to a word") << "cat"
                                           << "cat5" << true;
}

void ItemListTest::narrowingIsOnlyClaimedWhenItHolds()
{
    QFETCH(QString, before);
    QFETCH(QString, after);
    QFETCH(bool, narrows);
    // The new words are asked about the old ones, not the other way round.
    QCOMPARE(SearchWords(after).narrow(SearchWords(before)), narrows);
}

void ItemListTest::searchKeepsItemsWithEveryWordThenTells()
{
    ItemListView list(articleItemLayout(), true);
    list.resize(380, 400);
    const struct {
        const char *reference, *designation;
    } articles[] = {{"RJ45-01", "Câble réseau gris"}, {"FO-12", "Jarretière fibre"}, {"RJ45-77", "Cordon réseau bleu"}};
    // Keeps the handles from when all items were shown, for use after searches have hidden some of
    // them.
    QList<ListItem> added;
    for (const auto &a : articles) {
        ListItem item = added.emplace_back(list.items().add());
        item.setText(ArticlePart::Reference, QLatin1String(a.reference));
        item.setText(ArticlePart::Designation, QString::fromUtf8(a.designation));
    }
    auto *noMatch = list.findChild<QLabel *>(QStringLiteral("noMatchLabel"));
    QVERIFY(noMatch);

    QList<int> countsSeen;
    // The handler reads the count when the signal comes, which shows that the items are already
    // filtered by then.
    connect(&list, &ItemListView::searchChange, &list, [&] { countsSeen << list.items().count(); });
    auto shown = [&] {
        QStringList references;
        for (int i = 0; i < list.items().count(); ++i)
            references << list.items().item(i).text(ArticlePart::Reference);
        return references;
    };

    list.searchBox()->setText(QStringLiteral("reseau"));
    QCOMPARE(shown(), (QStringList{"RJ45-01", "RJ45-77"}));
    // The words may be spread over several parts: reseau is in the designation and rj45-7 in the
    // reference.
    list.searchBox()->setText(QStringLiteral("reseau rj45-7"));
    QCOMPARE(shown(), QStringList{"RJ45-77"});
    QCOMPARE(countsSeen, (QList<int>{2, 1}));
    // The list is never put on the screen here, so isVisible() would be false in any case;
    // isHidden() tells the label's own state.
    QVERIFY(noMatch->isHidden());

    // A text changed since the last search: the next, narrower one looks at every item again.
    added[0].setText(ArticlePart::Designation, QStringLiteral("Cordon réseau RJ45-7 noir"));
    list.searchBox()->setText(QStringLiteral("reseau rj45-7 noir"));
    QCOMPARE(shown(), QStringList{"RJ45-01"});

    list.searchBox()->setText(QStringLiteral("zzz"));
    QCOMPARE(list.items().count(), 0);
    QVERIFY(!noMatch->isHidden());

    // Blanks alone hold no words, so all items are shown and the notice goes.
    list.searchBox()->setText(QStringLiteral("  "));
    QCOMPARE(list.items().count(), 3);
    QVERIFY(noMatch->isHidden());

    list.searchBox()->setText(QStringLiteral("fibre"));
    // Selection counts among the items shown: 0 is FO-12, which is stored at 1.
    list.setSelectedIndex(0);
    QCOMPARE(list.selected().text(ArticlePart::Reference), QStringLiteral("FO-12"));
    // An index out of range clears the selection rather than keeping the former one.
    list.setSelectedIndex(1); // beyond the shown items
    QCOMPARE(list.selectedIndex(), -1);

    list.clearFilter();
    QCOMPARE(list.items().count(), 3);
}

// Through the search box: the items found come by rank (SearchRank), the words narrowed or
// widened. The ranking reads the reference and the designation, wherever they lie.
void ItemListTest::searchRanksWhatItFinds()
{
    ItemListView list(articleItemLayout(), true);
    list.rankSearchBy(ArticlePart::Reference, ArticlePart::Designation);
    const struct {
        const char *reference, *designation, *stock;
    } articles[] = {
        {"CAB0010", "Cordon RJ45 Cat5e F/UTP 1 m", "Stock : 2"},
        {"CAB0020", "Cordon RJ45 Cat5e F/UTP 2 m", "Stock : 40"},
        {"CAB0030", "Cordon RJ45 Cat5e F/UTP 10 m", "Stock : 5"},
        {"CAB0040", "Cordon RJ45 Cat6 U/UTP gris 2 m", "Stock : 7"},
        {"CAB0050", "Cordon\nRJ45 Cat6 U/UTP 20 m", "Stock : 2"},
        {"CAB", "Rallonge 2 m pour cordon", "Stock : 1"},
    };
    for (const auto &a : articles) {
        ListItem item = list.items().add();
        item.setText(ArticlePart::Reference, QLatin1String(a.reference));
        item.setText(ArticlePart::Designation, QLatin1String(a.designation));
        item.setText(ArticlePart::Stock, QLatin1String(a.stock));
    }
    const auto shown = [&] {
        QStringList references;
        for (int i = 0; i < list.items().count(); ++i)
            references << list.items().item(i).text(ArticlePart::Reference);
        return references;
    };
    // The 1 m and 20 m cordons hold a whole 2 in their stock only.
    list.searchBox()->setText(QStringLiteral("cordon 2 m"));
    // CAB0020 and CAB0040 begin with cordon and hold 2 m in their designation. CAB has the same
    // words in another order. CAB0010 and CAB0050 come last, and CAB0030, with 10 m and a stock of
    // 5, has no whole 2 at all.
    QCOMPARE(shown(), (QStringList{"CAB0020", "CAB0040", "CAB", "CAB0010", "CAB0050"}));
    list.searchBox()->setText(QStringLiteral("cordon 2 m gris"));
    QCOMPARE(shown(), QStringList{"CAB0040"});
    list.searchBox()->setText(QStringLiteral("cordon cab"));
    // Dropping words widens the search to all six again. Designations beginning with cordon come
    // first, in stored order, the line break in CAB0050 counting as a blank; CAB comes last
    // although its reference is the second word exactly.
    QCOMPARE(shown(), (QStringList{"CAB0010", "CAB0020", "CAB0030", "CAB0040", "CAB0050", "CAB"}));
    list.searchBox()->setText(QStringLiteral("CAB "));
    // The trailing blank is ignored. The reference equal to the typed text comes before those that
    // merely begin with it, though it is stored last.
    QCOMPARE(shown(), (QStringList{"CAB", "CAB0010", "CAB0020", "CAB0030", "CAB0040", "CAB0050"}));
}

void ItemListTest::searchBoxClearButtonComesWithTheFirstText()
{
    SearchBox box;
    box.show();
    QVERIFY(!box.isClearButtonEnabled());
    QTest::keyClicks(&box, QStringLiteral("rj"));
    QVERIFY(box.isClearButtonEnabled());
    // The style's clear button (the search picture is a button too), shown over the text,
    // empties the field.
    const auto clearButton = [&]() -> QToolButton * {
        // Qt offers no access to its clear button, so it is recognised by the internal object name
        // of its action. A Qt that renamed the action would make this return null and the wait
        // below fail.
        for (QToolButton *button : box.findChildren<QToolButton *>())
            if (button->defaultAction() && button->defaultAction()->objectName() == u"_q_qlineeditclearaction")
                return button;
        return nullptr;
    };
    // The button appears only once events have run, so both its existence and its visibility are
    // waited for.
    QTRY_VERIFY(clearButton() && clearButton()->isVisible());
    QTest::qWait(300); // its fading in
    QTest::mouseClick(clearButton(), Qt::LeftButton);
    QCOMPARE(box.text(), QString());
}

QTEST_MAIN(ItemListTest)
#include "ItemListTest.moc"
