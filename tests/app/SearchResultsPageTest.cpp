// The catalogue without a network and the search across every category, against the real
// demo server, stopped as a network that goes away: the lists and photos seen before are
// shown with their time, and the words typed on the categories page find articles of every
// category.

#include "DemoWindow.h"
#include "app/list/ItemListView.h"
#include "app/list/SearchWords.h"
#include "app/pages/ItemLayouts.h"
#include "app/widgets/ImageView.h"

#include <QApplication>
#include <QDate>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTest>

#include <algorithm>

using namespace solbargo;

class SearchResultsPageTest : public DemoFixture {
    Q_OBJECT

private slots:
    void keptListsAndPhotosShowWithTheServerStopped();
    void catalogueSearchFindsWordsInEveryCategory_data();
    void catalogueSearchFindsWordsInEveryCategory();
    void catalogueSearchReadsKeptListsOffline();
    void catalogueSearchRanksWithinEachCategory();
    void typingOnTheResultsPageNarrowsAndWidens_data();
    void typingOnTheResultsPageNarrowsAndWidens();
    void aNewSearchReadsTheListsOfThisSession();

private:
    void signIn()
    {
        m_window->signIn(QStringLiteral("rbs-achats"), QStringLiteral("Fibre2024"));
        QCOMPARE(m_window->page(), Page::Categories);
    }
    QLabel *offlineLine() { return m_window->find<QLabel>("offlineLabel"); }
    // Types the words in the categories page's search field, presses Return, and waits until
    // every category has answered; the references found, each with its category.
    QStringList searchCatalogue(const QString &typed);
    QString searchStatus() { return m_window->find<QLabel>("searchStatusLabel")->text(); }
    ItemListView *results() { return m_window->find<ItemListView>("searchResultList"); }
    // The results shown, "reference category", as the list has them once filled.
    QStringList shownResults();
    // The same by category, each in the order shown.
    QHash<QString, QStringList> byCategory(const QStringList &results);
};

QStringList SearchResultsPageTest::shownResults()
{
    QStringList found;
    for (int i = 0; i < results()->items().count(); ++i) {
        const ListItem item = results()->items().item(i);
        found << item.text(SearchResultPart::Reference) + u' ' + item.text(SearchResultPart::Category);
    }
    return found;
}

QHash<QString, QStringList> SearchResultsPageTest::byCategory(const QStringList &results)
{
    QHash<QString, QStringList> grouped;
    for (const QString &result : results)
        grouped[result.section(u' ', 1)] << result.section(u' ', 0, 0);
    return grouped;
}

QStringList SearchResultsPageTest::searchCatalogue(const QString &typed)
{
    m_window->backToCategories();
    auto *field = m_window->find<QLineEdit>("catalogueSearchEdit");
    field->clear();
    typeInto(field, typed);
    QTest::keyClick(field, Qt::Key_Return);
    [&] {
        QVERIFY(m_window->settle());
        QVERIFY(QTest::qWaitFor([&] { return !searchStatus().startsWith(QStringLiteral("Recherche…")); }, 30'000));
    }();
    return shownResults();
}

void SearchResultsPageTest::keptListsAndPhotosShowWithTheServerStopped()
{
    signIn();
    QVERIFY(m_window->chooseCategory(Category::NetworkCable));
    QVERIFY(offlineLine()->isHidden());
    const QStringList online = m_window->shownReferences();
    const QString firstPrice = m_window->articleList()->items().item(0).text(ArticlePart::UnitPrice);
    m_window->tapArticle(m_window->indexOf(QStringLiteral("CAB0010")), tapAt::ArticlePhoto);
    QVERIFY(m_window->waitForList());
    QVERIFY(m_window->find<ImageView>("photoViewer")->isVisible());
    QTest::keyClick(&m_window->window(), Qt::Key_Escape);

    m_server->stop();
    QVERIFY(m_window->chooseCategory(Category::NetworkCable));
    // The list kept, as it was, under a line that says so and when.
    QCOMPARE(m_window->shownReferences(), online);
    QCOMPARE(m_window->articleList()->items().item(0).text(ArticlePart::UnitPrice), firstPrice);
    QVERIFY(offlineLine()->isVisible());
    QVERIFY2(offlineLine()->text().startsWith(QStringLiteral("Hors connexion — prix et stocks du ")
                                              + QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy 'à' "))),
             qPrintable(offlineLine()->text()));
    QVERIFY(m_window->dialogs().shown.isEmpty());
    // A photo seen before shows; one never seen does not.
    m_window->tapArticle(m_window->indexOf(QStringLiteral("CAB0010")), tapAt::ArticlePhoto);
    QVERIFY(m_window->waitForList());
    QVERIFY(m_window->find<ImageView>("photoViewer")->isVisible());
    QTest::keyClick(&m_window->window(), Qt::Key_Escape);
    m_window->tapArticle(m_window->indexOf(QStringLiteral("CAB0020")), tapAt::ArticlePhoto);
    QVERIFY(m_window->waitForList());
    QVERIFY(m_window->find<ImageView>("photoViewer")->isHidden());
    // The basket can be built offline.
    QVERIFY(m_window->addToBasket(QStringLiteral("CAB0020"), 3));

    // A category never opened has nothing kept: the usual error, an empty list.
    QVERIFY(m_window->chooseCategory(Category::FibreOptics));
    QCOMPARE(m_window->articleList()->items().count(), 0);
    QVERIFY(offlineLine()->isHidden());
    QCOMPARE(m_window->dialogs().shown.size(), 1);
    QCOMPARE(m_window->dialogs().shown.first().text,
             QStringLiteral("Le serveur ne répond pas. Vérifiez votre connexion puis réessayez."));

    // The server back: the list is the server's again, and the line goes.
    m_server->start();
    QVERIFY(m_window->chooseCategory(Category::NetworkCable));
    QVERIFY(offlineLine()->isHidden());
    QCOMPARE(m_window->shownReferences(), online);
    m_window->openBasket();
    QCOMPARE(m_window->basketList()->items().count(), 1);
}

void SearchResultsPageTest::catalogueSearchFindsWordsInEveryCategory_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("someFound");

    // Words in any order, without accents or case, across categories.
    QTest::newRow("four categories") << "rj45"
                                     << QStringList{"CAB0210 Câble réseau", "AUD0230 Audiovisuel",
                                                    "CON0010 Connectivité", "OUT0040 Autres"};
    QTest::newRow("any order, accents") << "CABLE testeur" << QStringList{"OUT0040 Autres"};
    QTest::newRow("several words") << "sertir rj45 blinde" << QStringList{"CON0020 Connectivité"};
    QTest::newRow("a reference") << "cab0210" << QStringList{"CAB0210 Câble réseau"};
    QTest::newRow("nothing") << "rj45 introuvable" << QStringList{};
}

void SearchResultsPageTest::catalogueSearchFindsWordsInEveryCategory()
{
    QFETCH(QString, typed);
    QFETCH(QStringList, someFound);
    signIn();
    const QStringList found = searchCatalogue(typed);
    QCOMPARE(m_window->page(), Page::SearchResults);
    for (const QString &expected : someFound)
        QVERIFY2(found.contains(expected), qPrintable(found.join(u',')));
    // Every result holds every word.
    const SearchWords words(typed);
    for (int i = 0; i < results()->items().count(); ++i) {
        const ListItem item = results()->items().item(i);
        const QString text = item.text(SearchResultPart::Designation) + u' ' + item.text(SearchResultPart::Reference);
        QVERIFY2(words.foundIn(foldForSearch(text)), qPrintable(item.text(SearchResultPart::Designation)));
    }
    if (found.isEmpty()) {
        QCOMPARE(searchStatus(), QStringLiteral("Aucun article ne contient ces mots"));
        return;
    }
    QCOMPARE(searchStatus(), found.size() == 1 ? QStringLiteral("1 article trouvé")
                                               : QStringLiteral("%1 articles trouvés").arg(found.size()));

    // A result goes to the basket as an article of a list does, and back to the results.
    const QString reference = found.first().section(u' ', 0, 0);
    m_window->tapItem(results(), 0, {320, 85});
    QCOMPARE(m_window->page(), Page::ArticleDetail);
    m_window->tap("addToBasketButton");
    QVERIFY(m_window->settle());
    QCOMPARE(m_window->page(), Page::SearchResults);
    m_window->openBasket();
    QCOMPARE(m_window->basketList()->items().item(0).text(BasketPart::Reference), reference);
}

void SearchResultsPageTest::catalogueSearchReadsKeptListsOffline()
{
    signIn();
    QVERIFY(m_window->chooseCategory(Category::NetworkCable));
    m_server->stop();
    const QStringList found = searchCatalogue(QStringLiteral("rj45"));
    m_server->start();
    QVERIFY(!found.isEmpty());
    for (const QString &result : found)
        QVERIFY2(result.endsWith(QStringLiteral(" Câble réseau")), qPrintable(result));
    QVERIFY2(searchStatus().endsWith(QStringLiteral("· 8 catégorie(s) non lue(s), réessayez plus tard")),
             qPrintable(searchStatus()));
    QVERIFY(m_window->find<QLabel>("searchOfflineLabel")->text().startsWith(QStringLiteral("Hors connexion — ")));
}

// Each category's results stay together, those whose designation holds every word whole
// first, in the category list's order within each rank.
void SearchResultsPageTest::catalogueSearchRanksWithinEachCategory()
{
    signIn();
    QVERIFY(m_window->chooseCategory(Category::NetworkCable));
    QStringList cableList;
    for (int i = 0; i < m_window->articleList()->items().count(); ++i)
        cableList << m_window->articleList()->items().item(i).text(ArticlePart::Designation);

    searchCatalogue(QStringLiteral("rj45 cat6"));
    const QRegularExpression whole(QStringLiteral("(?=.*\\bRJ45\\b)(?=.*\\bCat6\\b)"));
    QStringList categoriesSeen;
    QHash<QString, QStringList> byCategory;
    for (int i = 0; i < results()->items().count(); ++i) {
        const ListItem item = results()->items().item(i);
        const QString category = item.text(SearchResultPart::Category);
        if (categoriesSeen.isEmpty() || categoriesSeen.last() != category) {
            QVERIFY2(!categoriesSeen.contains(category), qPrintable(category));
            categoriesSeen << category;
        }
        byCategory[category] << item.text(SearchResultPart::Designation);
    }
    QVERIFY2(categoriesSeen.size() >= 2, qPrintable(categoriesSeen.join(u',')));
    for (const QStringList &designations : std::as_const(byCategory)) {
        const auto firstOther = std::find_if(designations.begin(), designations.end(),
                                             [&](const QString &d) { return !whole.match(d).hasMatch(); });
        QVERIFY2(
            std::none_of(firstOther, designations.end(), [&](const QString &d) { return whole.match(d).hasMatch(); }),
            qPrintable(designations.join(u',')));
    }
    const QString cable = categoryCaption(Category::NetworkCable);
    const QStringList found = cableList.filter(QStringLiteral("RJ45")).filter(QStringLiteral("Cat6"));
    QStringList expected = found.filter(whole);
    for (const QString &designation : found)
        if (!whole.match(designation).hasMatch())
            expected << designation;
    QVERIFY(expected != found); // the ranking moves some
    QCOMPARE(byCategory.value(cable), expected);
}

void SearchResultsPageTest::typingOnTheResultsPageNarrowsAndWidens_data()
{
    QTest::addColumn<bool>("online");
    QTest::newRow("online") << true;
    QTest::newRow("offline, kept lists") << false;
}

// Letters typed on the results page narrow what the Return found, letters deleted widen it
// again, each step as a new search of the same words finds it.
void SearchResultsPageTest::typingOnTheResultsPageNarrowsAndWidens()
{
    QFETCH(bool, online);
    signIn();
    if (!online) {
        QVERIFY(m_window->chooseCategory(Category::NetworkCable));
        QVERIFY(m_window->chooseCategory(Category::Connectivity));
        m_server->stop();
    }
    const auto restart = qScopeGuard([this, online] {
        if (!online)
            m_server->start();
    });
    const QStringList started = searchCatalogue(QStringLiteral("rj45"));
    auto *field = m_window->find<QLineEdit>("searchResultsEdit");
    QCOMPARE(field->text(), QStringLiteral("rj45"));
    QVERIFY(field->isVisible());
    // Ctrl+F comes to it.
    m_window->window().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&m_window->window()));
    QTest::keyClick(&m_window->window(), Qt::Key_F, Qt::ControlModifier);
    QCOMPARE(QApplication::focusWidget(), field);
    QTest::keyClick(field, Qt::Key_End); // after the words, not over them

    QStringList before = started;
    for (const QChar letter : QStringLiteral(" cat6")) {
        QTest::keyClicks(field, QString(letter));
        const QStringList now = shownResults();
        for (const QString &result : now)
            QVERIFY2(before.contains(result), qPrintable(result));
        QCOMPARE(results()->items().count(), int(now.size()));
        before = now;
    }
    QCOMPARE(field->text(), QStringLiteral("rj45 cat6"));
    const QStringList narrowed = before;
    QVERIFY(!narrowed.isEmpty());
    QVERIFY(narrowed.size() < started.size());
    QVERIFY2(searchStatus().startsWith(QStringLiteral("%1 articles trouvés").arg(narrowed.size())),
             qPrintable(searchStatus()));
    QCOMPARE(m_window->find<QLabel>("searchResultsTitleLabel")->text(), QStringLiteral("« rj45 cat6 »"));

    for (int i = 0; i < 5; ++i) {
        QTest::keyClick(field, Qt::Key_Backspace);
        const QStringList now = shownResults();
        for (const QString &result : before)
            QVERIFY2(now.contains(result), qPrintable(result));
        before = now;
    }
    QCOMPARE(field->text(), QStringLiteral("rj45"));
    QCOMPARE(byCategory(before), byCategory(started));

    // The ranking's order, as a search of those words from the categories page has it.
    QCOMPARE(byCategory(narrowed), byCategory(searchCatalogue(QStringLiteral("rj45 cat6"))));
    if (!online)
        QVERIFY(m_window->find<QLabel>("searchOfflineLabel")->isVisible());
}

// Once the server has sent every category's list, a new search reads them as they are: with
// the server gone, it still finds every category's articles and says nothing is missing.
void SearchResultsPageTest::aNewSearchReadsTheListsOfThisSession()
{
    signIn();
    searchCatalogue(QStringLiteral("rj45"));
    m_server->stop();
    const auto restart = qScopeGuard([this] { m_server->start(); });
    const QStringList found = searchCatalogue(QStringLiteral("cat6"));
    QCOMPARE(m_window->page(), Page::SearchResults);
    QVERIFY(byCategory(found).size() >= 2);
    QCOMPARE(searchStatus(), QStringLiteral("%1 articles trouvés").arg(found.size()));
    QVERIFY(m_window->find<QLabel>("searchOfflineLabel")->isHidden());
    QVERIFY(m_window->dialogs().shown.isEmpty());
}

QTEST_MAIN(SearchResultsPageTest)
#include "SearchResultsPageTest.moc"
