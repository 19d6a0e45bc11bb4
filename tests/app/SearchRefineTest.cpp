// The words changed on the search results page over two small category lists: a narrower
// search keeps what the previous one found, ranked again; a wider one reads the lists loaded
// again; a long result list shows its first screenful at once and the others a slice at a time
// as it is scrolled.

#include "app/list/ItemListView.h"
#include "app/pages/ItemLayouts.h"
#include "app/pages/SearchResultsPage.h"

#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QScrollBar>
#include <QTest>

#include <memory>

using namespace solbargo;

namespace {

ArticleList listOf(std::initializer_list<std::pair<const char *, const char *>> articles)
{
    auto list = std::make_shared<std::vector<Article>>();
    for (const auto &[reference, designation] : articles)
        list->push_back({.reference = QString::fromUtf8(reference),
                         .designation = QString::fromUtf8(designation),
                         .stockText = QStringLiteral("Stock: 4"),
                         .stock = 4,
                         .unitPrice = 2.5});
    return list;
}

// In the order of the list: a whole word of the designation ranks CAB002 above CAB001, which
// only holds "rj45s"; RJ45-9's reference starts with the word.
const ArticleList Cables = listOf({{"CAB001", "Câble RJ45S blindé"},
                                   {"CAB002", "Cordon RJ45 Cat6 gris"},
                                   {"RJ45-9", "Cordon gris"},
                                   {"CAB004", "Testeur de câble"}});
const ArticleList Connectors = listOf({{"CON001", "Connecteur RJ45 à sertir"}, {"CON002", "Prise RJ11 grise"}});

} // namespace

class SearchRefineTest : public QObject {
    Q_OBJECT

private slots:
    void typingNarrowsAndDeletingWidens();
    void aCategoryArrivingLaterTakesTheWordsTyped();
    void aLongListFillsASliceAtATime();

private:
    static QStringList shown(SearchResultsPage &page)
    {
        ItemListModel &items = page.findChild<ItemListView *>(QStringLiteral("searchResultList"))->items();
        QStringList references;
        for (int i = 0; i < items.count(); ++i)
            references << items.item(i).text(SearchResultPart::Reference);
        return references;
    }
    static QString status(SearchResultsPage &page)
    {
        return page.findChild<QLabel *>(QStringLiteral("searchStatusLabel"))->text();
    }
};

void SearchRefineTest::typingNarrowsAndDeletingWidens()
{
    SearchResultsPage page;
    page.start(QStringLiteral("rj"), 2);
    page.addList(Category::NetworkCable, Cables, {});
    page.addList(Category::Connectivity, Connectors, {});
    QCOMPARE(shown(page), (QStringList{"RJ45-9", "CAB001", "CAB002", "CON001", "CON002"}));
    auto *field = page.findChild<QLineEdit *>(QStringLiteral("searchResultsEdit"));
    QCOMPARE(field->text(), QStringLiteral("rj"));

    // Each step as typed in the page's field, from the text of the step before.
    const struct {
        const char *typed;
        QStringList found;
        const char *status;
    } steps[] = {
        {"rj4", {"RJ45-9", "CAB001", "CAB002", "CON001"}, "4 articles trouvés"},
        // Ranked again: the whole word now puts CAB002 before CAB001.
        {"rj45", {"RJ45-9", "CAB002", "CAB001", "CON001"}, "4 articles trouvés"},
        {"rj45 ", {"RJ45-9", "CAB002", "CAB001", "CON001"}, "4 articles trouvés"},
        // Each reference starts with a word now: back to the list's order.
        {"rj45 c", {"CAB001", "CAB002", "RJ45-9", "CON001"}, "4 articles trouvés"},
        {"rj45 ca", {"CAB001", "CAB002"}, "2 articles trouvés"},
        {"rj45 cax", {}, "Aucun article ne contient ces mots"},
        // Deleting reads the lists again.
        {"rj45", {"RJ45-9", "CAB002", "CAB001", "CON001"}, "4 articles trouvés"},
        {"gris", {"CAB002", "RJ45-9", "CON002"}, "3 articles trouvés"},
        {"", {}, "Tapez les mots à chercher"},
        {"C", {"CAB001", "CAB002", "CAB004", "RJ45-9", "CON001", "CON002"}, "6 articles trouvés"},
    };
    for (const auto &step : steps) {
        const QString typed = QString::fromUtf8(step.typed);
        field->setText(typed);
        emit field->textEdited(typed);
        QCOMPARE(shown(page), step.found);
        QCOMPARE(status(page), QString::fromUtf8(step.status));
    }
}

void SearchRefineTest::aCategoryArrivingLaterTakesTheWordsTyped()
{
    SearchResultsPage page;
    page.start(QStringLiteral("rj"), 2);
    page.addList(Category::NetworkCable, Cables, {});
    page.refine(QStringLiteral("rj45 gris"));
    QCOMPARE(status(page), QStringLiteral("Recherche… 1 catégories sur 2 · 2 trouvé(s)"));
    page.addList(Category::Connectivity, Connectors, {});
    QCOMPARE(shown(page), (QStringList{"RJ45-9", "CAB002"}));
    // Widened again: both lists, the one that came late too.
    page.refine(QStringLiteral("gris"));
    QCOMPARE(shown(page), (QStringList{"CAB002", "RJ45-9", "CON002"}));
    QVERIFY(!page.hasEveryList());
}

void SearchRefineTest::aLongListFillsASliceAtATime()
{
    auto many = std::make_shared<std::vector<Article>>();
    for (int i = 0; i < 9000; ++i)
        many->push_back({.reference = QStringLiteral("R%1").arg(i, 5, 10, QLatin1Char('0')),
                         .designation = QStringLiteral("Cordon RJ45 %1 m").arg(i % 10)});
    SearchResultsPage page;
    page.resize(380, 640);
    page.show();
    auto *list = page.findChild<ItemListView *>(QStringLiteral("searchResultList"));
    ItemListModel &items = list->items();
    QScrollBar *scrollBar = list->view()->verticalScrollBar();
    // Scrolled to the end until the list holds `count` results.
    const auto scrollThrough = [&](int count) {
        for (int slices = 0; items.count() < count && slices < 20; ++slices) {
            const int before = items.count();
            // Once the list has laid out the rows added.
            QTRY_VERIFY(scrollBar->maximum() > scrollBar->value());
            scrollBar->setValue(scrollBar->maximum());
            QVERIFY(items.count() > before);
        }
        QCOMPARE(items.count(), count);
    };
    page.start(QStringLiteral("cordon"), 1);
    page.addList(Category::NetworkCable, many, {});
    QCOMPARE(page.resultCount(), 9000);
    QVERIFY(items.count() < 9000);
    scrollThrough(9000);
    QCOMPARE(items.item(8999).text(SearchResultPart::Reference), QStringLiteral("R08999"));

    // Narrower: from the first again.
    page.refine(QStringLiteral("cordon 3"));
    QCOMPARE(page.resultCount(), 900);
    QCOMPARE(items.item(0).text(SearchResultPart::Reference), QStringLiteral("R00003"));
    scrollThrough(900);
    QCOMPARE(items.item(899).text(SearchResultPart::Reference), QStringLiteral("R08993"));
    QCOMPARE(page.findChild<QLabel *>(QStringLiteral("searchStatusLabel"))->text(),
             QStringLiteral("900 articles trouvés"));
}

QTEST_MAIN(SearchRefineTest)
#include "SearchRefineTest.moc"
