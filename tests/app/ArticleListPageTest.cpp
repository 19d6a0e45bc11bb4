// Browsing the catalogue against the real demo server: tiles, the query in the background,
// the article list with its prices, photos, sheets, search and navigator.

#include "DemoWindow.h"
#include "OpenedAddresses.h"
#include "app/list/ItemListView.h"
#include "app/list/SearchBox.h"
#include "app/pages/ItemLayouts.h"
#include "app/widgets/ActivityIndicator.h"
#include "app/widgets/ImageView.h"
#include "tests/faults/FaultyServerProcess.h"

#include <QLabel>
#include <QListView>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <memory>

using namespace solbargo;

// Drives a whole window against a demo server; the base class supplies m_window and m_server. The
// usual path is to sign in, choose a category, act through taps or keys, wait with waitForList()
// where the server is asked, and then read the widgets. Tests that need a failing server put a new
// window in m_window, connected through a FaultyServerProcess.
class ArticleListPageTest : public DemoFixture {
    Q_OBJECT

private slots:
    void tilesShowTheirFamily_data();
    void tilesShowTheirFamily();
    void refreshRepeatsTheLastCategory();
    void listShowsTheServersArticlesWithIcons();
    void priceAndStockTexts_data();
    void priceAndStockTexts();
    void guestSeesDrawnStock();
    void serverErrorLeavesTheListEmpty();
    void serverErrorOnTheFirstQueryLeavesTheListEmpty();
    void unreachableServerLeavesTheListEmpty();
    void overlappingRefreshesShowTheLatestOnce();
    void search_data();
    void search();
    void searchClosesThePhotoAndSelectsTheFirst();
    void searchPutsTheBestFoundFirst();
    void navigatorMovesTheSelection();
    void keyboardWalksTheListAndOpensTheArticle();
    void photoShownAndHidden();
    void sheetAddressKeepsTheSpace();

private:
    void signIn(const char *login, const char *password);
    // This and the accessors below look the widget up through m_window at each call, so they stay
    // right after a test has replaced m_window. A pointer kept from the earlier window would
    // dangle.
    ItemListView *list() { return m_window->articleList(); }
    ActivityIndicator *indicator() { return m_window->find<ActivityIndicator>("articleListBusyIndicator"); }
    ImageView *photo() { return m_window->find<ImageView>("photoViewer"); }
    SearchBox *searchBox() { return m_window->find<SearchBox>("articleSearchEdit"); }
    QString title() { return m_window->find<QLabel>("categoryTitleLabel")->text(); }
    // Finds the row among the items shown now, so the reference has to be in the current list; a
    // search or another category can take it out.
    ListItem item(const QString &reference) { return list()->items().item(m_window->indexOf(reference)); }
};

void ArticleListPageTest::signIn(const char *login, const char *password)
{
    m_window->signIn(QLatin1String(login), QLatin1String(password));
    QCOMPARE(m_window->page(), Page::Categories);
}

void ArticleListPageTest::tilesShowTheirFamily_data()
{
    QTest::addColumn<Category>("category");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("prefixes");

    QTest::newRow("Câble réseau") << Category::NetworkCable << "Câble réseau"
                                  << "CAB";
    // The prefixes are alternatives of a regular expression, put between parentheses by the test:
    // this row gives ^(FIB|JAR).
    QTest::newRow("Fibre optique") << Category::FibreOptics << "Fibre optique"
                                   << "FIB|JAR";
    QTest::newRow("Electricité") << Category::Electrical << "Electricité"
                                 << "ELE";
    QTest::newRow("Audiovisuel") << Category::Audiovisual << "Audiovisuel"
                                 << "AUD";
    QTest::newRow("Connectivité") << Category::Connectivity << "Connectivité"
                                  << "CON";
    QTest::newRow("Multimédia") << Category::Multimedia << "Multimédia"
                                << "MUL";
    QTest::newRow("Réseau") << Category::Network << "Réseau"
                            << "RES";
    QTest::newRow("Vidéosurveillance") << Category::VideoSurveillance << "Vidéosurveillance"
                                       << "VID";
    QTest::newRow("Autres") << Category::Others << "Autres"
                            << "OUT|CSO|SRV";
}

void ArticleListPageTest::tilesShowTheirFamily()
{
    QFETCH(Category, category);
    QFETCH(QString, title);
    QFETCH(QString, prefixes);
    signIn("rbs-achats", "Fibre2024");

    QVERIFY(m_window->chooseCategory(category));

    QCOMPARE(m_window->page(), Page::ArticleList);
    // The fetched column is a local variable that hides the member function title(), hence this->.
    QCOMPARE(this->title(), title);
    QVERIFY(m_window->dialogs().shown.isEmpty());
    // The server understood the condition: the list holds that family's articles only.
    const QStringList references = m_window->shownReferences();
    // Without a minimum size the loop below would pass on an empty list, having checked nothing.
    QVERIFY(references.size() > 10);
    // The parentheses hold the alternatives together. In ^OUT|CSO|SRV the anchor would bind to OUT
    // alone, and CSO or SRV would match anywhere in a reference.
    const QRegularExpression family(QStringLiteral("^(%1)").arg(prefixes));
    for (const QString &reference : references)
        QVERIFY2(family.match(reference).hasMatch(), qPrintable(reference));
}

void ArticleListPageTest::refreshRepeatsTheLastCategory()
{
    signIn("rbs-achats", "Fibre2024");
    QVERIFY(m_window->chooseCategory(Category::FibreOptics));
    const QStringList first = m_window->shownReferences();

    // The refresh button: the same query again, the list emptied meanwhile.
    m_window->tap("refreshButton");
    // Read before waitForList(), while the query is still under way: the old articles go at the
    // tap, not when the answer comes.
    QCOMPARE(list()->items().count(), 0);
    QVERIFY(!indicator()->isHidden());
    QVERIFY(m_window->waitForList());
    // Needs the references read before the tap, as the list was emptied in between. The same
    // articles in the same order show that the category was remembered.
    QCOMPARE(m_window->shownReferences(), first);
    QCOMPARE(title(), QStringLiteral("Fibre optique"));
}

void ArticleListPageTest::listShowsTheServersArticlesWithIcons()
{
    signIn("rbs-achats", "Fibre2024");
    QVERIFY(m_window->chooseCategory(Category::NetworkCable));

    // The account's cables as the demo catalogue holds them, in the server's order.
    struct Row {
        const char *reference, *designation, *stock;
        bool photo, sheet;
    };
    // The order is that of the designations compared character by character, not that of the
    // references or lengths: "10 m" comes before "2 m", "Cat6 U/UTP" before "Cat6 slim" because
    // capitals precede small letters, and "Cordon" before "Câble" because â lies after the plain
    // letters. A row added here has to stand where the server would send it.
    const Row rows[] = {
        {"CAB0200", "Cordon RJ45 Cat5e F/UTP 1 m", "174", true, false},
        {"CAB0210", "Cordon RJ45 Cat5e F/UTP 2 m", "31", true, true},
        {"CAB0220", "Cordon RJ45 Cat5e F/UTP 3 m", "68", true, false},
        {"CAB0230", "Cordon RJ45 Cat5e F/UTP 5 m", "105", false, false},
        {"CAB0070", "Cordon RJ45 Cat6 U/UTP bleu 0,5 m", "53", true, false},
        {"CAB0080", "Cordon RJ45 Cat6 U/UTP bleu 1 m", "0", true, false},
        {"CAB0120", "Cordon RJ45 Cat6 U/UTP bleu 10 m", "58", true, false},
        {"CAB0090", "Cordon RJ45 Cat6 U/UTP bleu 2 m", "127", true, true},
        {"CAB0100", "Cordon RJ45 Cat6 U/UTP bleu 3 m", "164", true, false},
        {"CAB0110", "Cordon RJ45 Cat6 U/UTP bleu 5 m", "21", true, false},
        {"CAB0010", "Cordon RJ45 Cat6 U/UTP gris 0,5 m", "11", true, true},
        {"CAB0020", "Cordon RJ45 Cat6 U/UTP gris 1 m", "48", true, false},
        {"CAB0060", "Cordon RJ45 Cat6 U/UTP gris 10 m", "16", true, false},
        {"CAB0030", "Cordon RJ45 Cat6 U/UTP gris 2 m", "85", true, false},
        {"CAB0040", "Cordon RJ45 Cat6 U/UTP gris 3 m", "122", true, false},
        {"CAB0050", "Cordon RJ45 Cat6 U/UTP gris 5 m", "159", false, true},
        {"CAB0320", "Cordon RJ45 Cat6 slim 0,3 m", "78", false, false},
        {"CAB0330", "Cordon RJ45 Cat6 slim 0,5 m", "115", true, true},
        {"CAB0340", "Cordon RJ45 Cat6 slim 1 m", "152", true, false},
        {"CAB0350", "Cordon RJ45 Cat6 slim 1,5 m", "9", true, false},
        {"CAB0360", "Cordon RJ45 Cat6 slim 2 m", "46", true, false},
        {"CAB0130", "Cordon RJ45 Cat6A S/FTP LSOH 0,5 m", "95", true, true},
        {"CAB0140", "Cordon RJ45 Cat6A S/FTP LSOH 1 m", "132", false, false},
        {"CAB0190", "Cordon RJ45 Cat6A S/FTP LSOH 10 m", "0", true, false},
        {"CAB0150", "Cordon RJ45 Cat6A S/FTP LSOH 2 m", "169", true, false},
        {"CAB0160", "Cordon RJ45 Cat6A S/FTP LSOH 3 m", "26", true, false},
        {"CAB0170", "Cordon RJ45 Cat6A S/FTP LSOH 5 m", "63", true, true},
        {"CAB0180", "Cordon RJ45 Cat6A S/FTP LSOH 7 m", "100", true, false},
        {"CAB0400", "Cordon RJ45 croisé Cat6 1 m", "14", true, false},
        {"CAB0410", "Cordon RJ45 croisé Cat6 2 m", "0", false, true},
        {"CAB0420", "Cordon RJ45 croisé Cat6 3 m", "88", true, false},
        {"CAB0430", "Cordon RJ45 croisé Cat6 5 m", "125", true, false},
        {"CAB0250", "Câble Cat6 U/UTP AWG23 LSOH carton 305 m", "179", true, true},
        {"CAB0240", "Câble Cat6 U/UTP AWG23 LSOH couronne 100 m", "142", true, false},
        {"CAB0260", "Câble Cat6 U/UTP AWG23 LSOH touret 500 m", "36", true, false},
        {"CAB0440", "Câble Cat6 U/UTP extérieur PE noir 100 m", "162", true, false},
        {"CAB0450", "Câble Cat6 U/UTP extérieur PE noir 305 m", "19", true, true},
        {"CAB0270", "Câble Cat6A F/FTP AWG23 LSOH carton 305 m", "73", true, false},
        {"CAB0290", "Câble Cat6A F/FTP AWG23 LSOH touret 1000 m", "147", true, true},
        {"CAB0280", "Câble Cat6A F/FTP AWG23 LSOH touret 500 m", "110", true, false},
        {"CAB0310", "Câble Cat7 S/FTP 1000 MHz LSOH touret 1000 m", "41", true, false},
        {"CAB0300", "Câble Cat7 S/FTP 1000 MHz LSOH touret 500 m", "0", true, false},
        {"CAB0370", "Câble téléphonique SYT1 1 paire 100 m", "83", true, true},
        {"CAB0380", "Câble téléphonique SYT1 2 paires 100 m", "120", true, false},
        {"CAB0390", "Câble téléphonique SYT1 4 paires 100 m", "157", true, false},
    };
    ItemListModel &items = list()->items();
    // Checked before the loop, which runs to the model's count and would read past the end of rows
    // if the server sent more articles than the table holds.
    QCOMPARE(items.count(), int(std::size(rows)));
    // A fresh list comes with its first article already selected.
    QCOMPARE(list()->selectedIndex(), 0);
    for (int at = 0; at < items.count(); ++at) {
        const ListItem item = items.item(at);
        const Row &row = rows[at];
        // Designations hold accents and are UTF-8 in this source, so they need fromUtf8();
        // references and stocks are plain ASCII, for which QLatin1String is enough.
        QCOMPARE(item.text(ArticlePart::Designation), QString::fromUtf8(row.designation));
        QCOMPARE(item.text(ArticlePart::Reference), QLatin1String(row.reference));
        QCOMPARE(item.text(ArticlePart::Stock), QStringLiteral("Stock: ") + QLatin1String(row.stock));
        // Pictures are compared by address, not by pixels: an item has to point to the very object
        // sharedPicture() returns. An article without a photo still has a picture here, the
        // crossed camera.
        QCOMPARE(item.picture(ArticlePart::Photo),
                 &sharedPicture(row.photo ? Picture::CameraPhotos : Picture::CameraCrossed));
        QCOMPARE(item.text(ArticlePart::SheetMark), row.sheet ? QStringLiteral("[ FT ]") : QString());
        // Unlike the photo, a missing sheet leaves nothing behind: the mark is an empty text and
        // the picture a null pointer.
        QCOMPARE(item.picture(ArticlePart::Sheet), row.sheet ? &sharedPicture(Picture::PdfDocument) : nullptr);
        QCOMPARE(item.picture(ArticlePart::Basket), &sharedPicture(Picture::Basket));
    }
    QVERIFY(searchBox()->text().isEmpty());
    QVERIFY(photo()->isHidden());
}

void ArticleListPageTest::priceAndStockTexts_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("login");
    QTest::addColumn<QString>("password");
    QTest::addColumn<Category>("category");
    QTest::addColumn<QString>("reference");
    QTest::addColumn<QString>("price");
    QTest::addColumn<QString>("stock");

    const QLocale fr(QLocale::French, QLocale::France);
    const QLocale en(QLocale::English, QLocale::UnitedStates);
    const Category cables = Category::NetworkCable;
    QTest::newRow("own price, French") << fr << "rbs-achats"
                                       << "Fibre2024" << cables << "CAB0010"
                                       << "P.U: 1,27 €"
                                       << "Stock: 11";
    // Same account and article as the row above, so only the locale differs: it changes the
    // decimal separator, 1,27 to 1.27, while the euro sign stays behind the amount.
    QTest::newRow("own price, English") << en << "rbs-achats"
                                        << "Fibre2024" << cables << "CAB0010"
                                        << "P.U: 1.27 €"
                                        << "Stock: 11";
    QTest::newRow("purchase price times the account's coefficient") << fr << "rbs-achats"
                                                                    << "Fibre2024" << cables << "CAB0210"
                                                                    << "P.U: 1,35 €"
                                                                    << "Stock: 31";
    QTest::newRow("purchase price times the article's coefficient") << fr << "rbs-achats"
                                                                    << "Fibre2024" << cables << "CAB0110"
                                                                    << "P.U: 3,30 €"
                                                                    << "Stock: 21";
    // The article has a price of its own for this account, but a negative one does not count, and
    // the list price is shown in its place.
    QTest::newRow("negative own price: list price") << fr << "dupont"
                                                    << "Volt-42" << cables << "CAB0030"
                                                    << "P.U: 2,97 €"
                                                    << "Stock: 85";
    QTest::newRow("list price over a hundred") << fr << "dupont"
                                               << "Volt-42" << cables << "CAB0280"
                                               << "P.U: 346,50 €"
                                               << "Stock: 110";
    QTest::newRow("own price, English, other account") << en << "dupont"
                                                       << "Volt-42" << cables << "CAB0020"
                                                       << "P.U: 2.01 €"
                                                       << "Stock: 48";
    // The empty price means that the price is not checked in this row; the row is about the half
    // unit, written 76,5 or 76.5 after the locale.
    QTest::newRow("fractional stock, French") << fr << "rbs-achats"
                                              << "Fibre2024" << Category::FibreOptics << "FIB0210"
                                              << ""
                                              << "Stock: 76,5";
    QTest::newRow("fractional stock, English") << en << "rbs-achats"
                                               << "Fibre2024" << Category::FibreOptics << "FIB0210"
                                               << ""
                                               << "Stock: 76.5";
}

void ArticleListPageTest::priceAndStockTexts()
{
    QFETCH(QLocale, locale);
    QFETCH(QString, login);
    QFETCH(QString, password);
    QFETCH(Category, category);
    QFETCH(QString, reference);
    QFETCH(QString, price);
    QFETCH(QString, stock);
    // Set before the list is filled, because a default locale reaches only the QLocale objects
    // constructed after the call.
    QLocale::setDefault(locale);
    // The byte arrays are temporaries that live until the end of this statement, long enough for
    // the pointers signIn() receives.
    signIn(login.toLatin1(), password.toLatin1());
    QVERIFY(m_window->chooseCategory(category));

    // Has to come before item(), which passes the index on unchecked.
    QVERIFY(m_window->indexOf(reference) >= 0);
    if (!price.isEmpty())
        QCOMPARE(item(reference).text(ArticlePart::UnitPrice), price);
    QCOMPARE(item(reference).text(ArticlePart::Stock), stock);
}

void ArticleListPageTest::guestSeesDrawnStock()
{
    m_window->continueAsGuest();
    QVERIFY(m_window->chooseCategory(Category::NetworkCable));
    // Reads the texts afresh at each call, so calling it again after the refresh gives the new
    // numbers to compare with the first ones.
    const auto drawn = [&] {
        QStringList texts;
        for (int i = 0; i < list()->items().count(); ++i)
            texts << list()->items().item(i).text(ArticlePart::Stock);
        return texts;
    };
    const QStringList first = drawn();
    QCOMPARE(first.size(), 45);
    // Accepts whole numbers from 0 to 999 without leading zeros: "Stock: 0" and "Stock: 174"
    // match, "Stock: 07" and "Stock: 76,5" do not.
    static const QRegularExpression number(QStringLiteral("^Stock: (0|[1-9][0-9]{0,2})$"));
    for (const QString &text : first)
        QVERIFY2(number.match(text).hasMatch(), qPrintable(text));
    // The real stock of CAB0010 is 11 (see priceAndStockTexts); a guest sees a drawn number.
    // Prices follow the same rule for everyone: the guest account has list prices.
    QCOMPARE(item(QStringLiteral("CAB0010")).text(ArticlePart::UnitPrice), QStringLiteral("P.U: 1,49 €"));

    m_window->tap("refreshButton");
    QVERIFY(m_window->waitForList());
    // The whole lists are compared, since one article may well draw the same number twice; the
    // test fails only if all 45 texts repeat.
    QVERIFY2(drawn() != first, "new numbers at each refresh");
}

void ArticleListPageTest::serverErrorLeavesTheListEmpty()
{
    // Stands between the window and the real server, whose port it is given. Until a fault is set
    // the answers come through, so signing in and the first list work as usual.
    FaultyServerProcess faulty(m_server->port());
    m_window = std::make_unique<DemoWindow>(faulty.port());
    signIn("rbs-achats", "Fibre2024");
    QVERIFY(m_window->chooseCategory(Category::NetworkCable));
    const QStringList earlier = m_window->shownReferences();

    // Set only after one list has arrived, so that there are earlier articles which could wrongly
    // come back after the error.
    faulty.setFault(QStringLiteral("Get_ClientArticlesCatalogueNames"), QStringLiteral("html500"));
    int itemsWhenShown = -1;
    bool turningWhenShown = false;
    // The state has to be caught at the moment the message appears, because the indicator may have
    // stopped by the time waitForList() returns. The starting value -1 tells a callback that never
    // ran from a list that was empty.
    m_window->dialogs().onShown = [&](const ScriptedDialogs::Shown &) {
        itemsWhenShown = list()->items().count();
        turningWhenShown = !indicator()->isHidden();
    };
    m_window->tap("refreshButton");
    // Succeeds although the query fails: it waits for the end of the query, whatever its outcome.
    QVERIFY(m_window->waitForList());

    QCOMPARE(m_window->dialogs().shown.size(), 1);
    const ScriptedDialogs::Shown message = m_window->dialogs().shown.first();
    QVERIFY(message.plain);
    // Only the fixed beginning is compared; what follows it is printed if the check fails.
    QVERIFY2(message.text.startsWith(QStringLiteral("Lecture Stock Articles erreur: ")), qPrintable(message.text));
    // The message while the indicator turns; never the earlier articles again.
    QCOMPARE(itemsWhenShown, 0);
    QVERIFY(turningWhenShown);
    QVERIFY(!earlier.isEmpty());
    QCOMPARE(list()->items().count(), 0);
    QCOMPARE(title(), QStringLiteral("Câble réseau"));
}

void ArticleListPageTest::serverErrorOnTheFirstQueryLeavesTheListEmpty()
{
    FaultyServerProcess faulty(m_server->port());
    m_window = std::make_unique<DemoWindow>(faulty.port());
    signIn("rbs-achats", "Fibre2024");
    // Set after signing in and before any category is chosen, so this window has never held a
    // list. That is the difference from serverErrorLeavesTheListEmpty().
    faulty.setFault(QStringLiteral("Get_ClientArticlesCatalogueNames"), QStringLiteral("html500"));
    // True here does not mean that articles came, as the checks below show; a failed query has to
    // be recognised by its message and the empty list.
    QVERIFY(m_window->chooseCategory(Category::NetworkCable));

    // The server's message alone: no list to show again is no error of its own.
    QCOMPARE(m_window->dialogs().shown.size(), 1);
    QVERIFY(m_window->dialogs().shown.first().text.startsWith(QStringLiteral("Lecture Stock Articles erreur: ")));
    QCOMPARE(list()->items().count(), 0);
    QVERIFY(!indicator()->isEnabled());
    // The list's update was ended: a new item reaches the view at once.
    QSignalSpy inserted(&list()->items(), &QAbstractItemModel::rowsInserted);
    list()->items().add();
    QCOMPARE(inserted.count(), 1);
}

void ArticleListPageTest::unreachableServerLeavesTheListEmpty()
{
    FaultyServerProcess faulty(m_server->port());
    m_window = std::make_unique<DemoWindow>(faulty.port());
    signIn("rbs-achats", "Fibre2024");
    QVERIFY(m_window->chooseCategory(Category::NetworkCable));
    // Makes sure the list is filled first; otherwise the empty list after the failure would prove
    // nothing.
    QVERIFY(list()->items().count() > 0);

    // The connection itself fails now, instead of an error coming back as an answer. The user gets
    // a fixed sentence of kind Error, without the "Lecture Stock Articles erreur" beginning.
    faulty.refuse();
    QVERIFY(m_window->chooseCategory(Category::FibreOptics));

    QCOMPARE(list()->items().count(), 0);
    QCOMPARE(m_window->dialogs().shown.size(), 1);
    QCOMPARE(m_window->dialogs().shown.first().kind, MessageKind::Error);
    QCOMPARE(m_window->dialogs().shown.first().text,
             QStringLiteral("Le serveur ne répond pas. Vérifiez votre connexion puis réessayez."));
    QVERIFY(indicator()->isHidden());
    QVERIFY(!indicator()->isEnabled());
    // The title follows the choice even though its query failed, and the category is remembered
    // with it: the refresh below asks for fibre, not for the cables last shown.
    QCOMPARE(title(), QStringLiteral("Fibre optique"));

    // The server back: the next refresh shows the list.
    faulty.accept();
    m_window->tap("refreshButton");
    QVERIFY(m_window->waitForList());
    QVERIFY(list()->items().count() > 0);
    QVERIFY(m_window->shownReferences().first().startsWith(QLatin1String("FIB")));
}

void ArticleListPageTest::overlappingRefreshesShowTheLatestOnce()
{
    signIn("rbs-achats", "Fibre2024");
    QVERIFY(m_window->chooseCategory(Category::NetworkCable));
    const QStringList cables = m_window->shownReferences();

    // Every fill the list receives.
    QList<QStringList> fills;
    // A reset that leaves the list empty is not counted, so the emptying at each tap does not pass
    // for a fill.
    connect(&list()->items(), &QAbstractItemModel::modelReset, this, [&] {
        if (list()->items().count() > 0)
            fills << m_window->shownReferences();
    });
    // Three refreshes before any has come back: only the last one's list is shown.
    for (int tap = 0; tap < 3; ++tap)
        m_window->tap("refreshButton");
    QVERIFY(!indicator()->isHidden());
    // The indicator stops once the last of the three has come back.
    QVERIFY(m_window->waitForList());
    // The fills are counted only after this, so that an answer shown late, after the list seemed
    // finished, would appear as a second fill.
    QVERIFY(m_window->settle());

    QCOMPARE(fills.size(), 1);
    QCOMPARE(fills.first(), cables);
    QCOMPARE(m_window->shownReferences(), cables);
    QVERIFY(m_window->dialogs().shown.isEmpty());
    QVERIFY(indicator()->isHidden());
}

void ArticleListPageTest::search_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("shown");
    // The counts come from the 45 cables in listShowsTheServersArticlesWithIcons(): 32
    // designations begin with "Cordon" and 13 with "Câble". A change to the demo catalogue has to
    // be carried over to both tests.
    QTest::newRow("designation") << "cordon" << 32;
    QTest::newRow("capitals find the same") << "CORDON" << 32;
    QTest::newRow("surrounding blanks dropped") << "  Cordon  " << 32;
    QTest::newRow("accented") << "câble" << 13;
    QTest::newRow("accented capitals") << "CÂBLE" << 13;
    QTest::newRow("accents ignored") << "cable" << 13;
    QTest::newRow("typed accents ignored") << "CORDÔN" << 32;
    QTest::newRow("every word, in any order") << "rj45 cordon" << 32;
    // Every word has to be found: "cordon" alone gives 32 articles, but the second word is in none
    // of them.
    QTest::newRow("one word missing") << "cordon zzz" << 0;
    QTest::newRow("reference") << "cab0010" << 1;
    // The search covers more than the designation: reference, price text and sheet mark count too.
    // Twelve of the cables have a sheet and so carry the mark.
    QTest::newRow("sheet mark") << "[ ft ]" << 12;
    QTest::newRow("price text") << "p.u: 1,27 €" << 1;
    QTest::newRow("no match") << "zzz" << 0;
    // Blanks alone hold no word to look for, so they act like an empty search box.
    QTest::newRow("only blanks show everything") << "   " << 45;
}

void ArticleListPageTest::search()
{
    QFETCH(QString, typed);
    QFETCH(int, shown);
    signIn("rbs-achats", "Fibre2024");
    QVERIFY(m_window->chooseCategory(Category::NetworkCable));

    // No waitForList() follows: the search works on the articles already loaded, and its result is
    // there as soon as the text is typed.
    typeInto(searchBox(), typed);
    QCOMPARE(list()->items().count(), shown);
    // With nothing found there is no row to select, so the index is -1, not 0.
    QCOMPARE(list()->selectedIndex(), shown > 0 ? 0 : -1);
    QCOMPARE(list()->findChild<QLabel *>(QStringLiteral("noMatchLabel"))->isVisible(), shown == 0);

    searchBox()->clear();
    QCOMPARE(list()->items().count(), 45);
    // Clearing selects the first article again, also after a search that found nothing and left no
    // selection.
    QCOMPARE(list()->selectedIndex(), 0);
}

// The order of what a search finds, against the list's own order: the designations that hold
// every word whole first; numbers typed find whole numbers only.
void ArticleListPageTest::searchPutsTheBestFoundFirst()
{
    signIn("rbs-achats", "Fibre2024");
    QVERIFY(m_window->chooseCategory(Category::NetworkCable));
    const auto designations = [this] {
        QStringList shown;
        for (int i = 0; i < list()->items().count(); ++i)
            shown << list()->items().item(i).text(ArticlePart::Designation);
        return shown;
    };
    // Taken before anything is typed, as the list's own order is the measure for both searches
    // below.
    const QStringList all = designations();

    // The blank before the 2 and the end anchor leave the six cordons of exactly two metres. The
    // search has to agree: the 1 m cordon CAB0200 stays out although its reference contains a 2.
    const QStringList twoMetres = all.filter(QRegularExpression(QStringLiteral("^Cordon .* 2 m$")));
    QCOMPARE(twoMetres.size(), 6);
    typeInto(searchBox(), QStringLiteral("cordon 2 m"));
    QCOMPARE(designations(), twoMetres);

    // "Cat6" whole before "Cat6A", each in the list's order.
    const QStringList cordons = all.filter(QStringLiteral("Cordon"));
    // \b asks for a word end after the 6, which "Cat6A" does not have there, so the two groups do
    // not overlap.
    const QStringList cat6 = cordons.filter(QRegularExpression(QStringLiteral("\\bCat6\\b")));
    const QStringList cat6a = cordons.filter(QStringLiteral("Cat6A"));
    QVERIFY(!cat6.isEmpty() && !cat6a.isEmpty());
    searchBox()->clear();
    typeInto(searchBox(), QStringLiteral("cat6 cordon"));
    // This differs from the list's own order: the four "croisé Cat6" cordons stand after the seven
    // Cat6A ones in the list, but come before them here. The Cat5e cordons drop out.
    QCOMPARE(designations(), cat6 + cat6a);
    QCOMPARE(list()->selectedIndex(), 0);
}

void ArticleListPageTest::searchClosesThePhotoAndSelectsTheFirst()
{
    signIn("rbs-achats", "Fibre2024");
    QVERIFY(m_window->chooseCategory(Category::NetworkCable));
    m_window->tapArticle(m_window->indexOf(QStringLiteral("CAB0010")), tapAt::ArticlePhoto);
    QVERIFY(m_window->waitForList());
    QVERIFY(photo()->isVisible());
    // Moves the selection away from the first row, so that index 0 after typing can only come from
    // the search.
    list()->setSelectedIndex(5);

    typeInto(searchBox(), QStringLiteral("rj45"));
    QVERIFY(photo()->isHidden());
    // Hiding the viewer is not enough; its picture has to be dropped as well.
    QVERIFY(photo()->picture().isNull());
    QCOMPARE(list()->selectedIndex(), 0);

    // A new fill empties the search text and shows every item.
    m_window->tap("refreshButton");
    QVERIFY(m_window->waitForList());
    QVERIFY(searchBox()->text().isEmpty());
    QCOMPARE(list()->items().count(), 45);
}

void ArticleListPageTest::navigatorMovesTheSelection()
{
    signIn("rbs-achats", "Fibre2024");
    QVERIFY(m_window->chooseCategory(Category::NetworkCable));
    // Each step starts from the selection the one before it left. From the last of 45 articles,
    // 44, next goes to no selection (-1) instead of staying or wrapping round; prior does the same
    // from 0. From no selection, next starts again at 0.
    const struct {
        const char *button;
        int selected;
    } steps[] = {
        {"lastButton", 44}, {"nextButton", -1}, {"firstButton", 0}, {"priorButton", -1},
        {"nextButton", 0},  {"nextButton", 1},  {"priorButton", 0},
    };
    for (const auto &step : steps) {
        m_window->tap(step.button);
        QVERIFY2(list()->selectedIndex() == step.selected, step.button);
    }
    // Among the items a search leaves, the last shown one.
    typeInto(searchBox(), QStringLiteral("câble"));
    m_window->tap("lastButton");
    // "câble" leaves 13 articles, so the last index is 12: the buttons count the rows shown, not
    // the 45 loaded.
    QCOMPARE(list()->selectedIndex(), 12);
}

void ArticleListPageTest::keyboardWalksTheListAndOpensTheArticle()
{
    signIn("rbs-achats", "Fibre2024");
    QVERIFY(m_window->chooseCategory(Category::NetworkCable));
    QListView *view = list()->view();
    // True when the row lies wholly inside the visible area. QRect::bottom() is the last pixel row
    // that belongs to the item, so a row ending exactly at the lower edge has bottom = height - 1
    // and still counts.
    const auto shown = [view](int index) {
        const QRect item = view->visualRect(view->model()->index(index, 0));
        return item.top() >= 0 && item.bottom() < view->viewport()->height();
    };
    // From the search box the arrows walk the list; the list follows the selection down.
    searchBox()->setFocus();
    list()->setSelectedIndex(0);
    for (int i = 0; i < 10; ++i)
        QTest::keyClick(searchBox(), Qt::Key_Down);
    QCOMPARE(list()->selectedIndex(), 10);
    // The selection alone could move out of sight; this checks that the view scrolled along with
    // it.
    QVERIFY(shown(10));
    QTest::keyClick(searchBox(), Qt::Key_Up);
    QCOMPARE(list()->selectedIndex(), 9);
    // The arrows move the selection without taking the focus, so the user can go on typing.
    QVERIFY(searchBox()->hasFocus());

    // Return on the list opens the selected article.
    const QString reference = m_window->shownReferences().at(9);
    view->setFocus();
    QTest::keyClick(view, Qt::Key_Return);
    QCOMPARE(m_window->page(), Page::ArticleDetail);
    QCOMPARE(m_window->find<QLabel>("referenceLabel")->text(), reference);
}

void ArticleListPageTest::photoShownAndHidden()
{
    signIn("rbs-achats", "Fibre2024");
    QVERIFY(m_window->chooseCategory(Category::NetworkCable));

    m_window->tapArticle(m_window->indexOf(QStringLiteral("CAB0010")), tapAt::ArticlePhoto);
    // Checked straight after the tap: fetching the photo runs in the background under the same
    // indicator as the list, which is why waitForList() serves for both.
    QVERIFY(!indicator()->isHidden());
    QVERIFY(m_window->waitForList());
    QVERIFY(photo()->isVisible());
    QVERIFY(!photo()->picture().isNull());
    // A tap on the photo area selects its article too.
    QCOMPARE(list()->selected().text(ArticlePart::Reference), QStringLiteral("CAB0010"));

    // A tap on the photo closes it; so does Escape, which leaves the list shown.
    m_window->tap(photo());
    QVERIFY(photo()->isHidden());
    QVERIFY(photo()->picture().isNull());
    // Opened a second time because the tap above has closed it, and Escape needs a photo to close.
    m_window->tapArticle(m_window->indexOf(QStringLiteral("CAB0010")), tapAt::ArticlePhoto);
    QVERIFY(m_window->waitForList());
    QVERIFY(photo()->isVisible());
    // Sent to the window, not to the viewer. With a photo open, Escape is used up by closing it
    // and does not leave the page.
    QTest::keyClick(&m_window->window(), Qt::Key_Escape);
    QVERIFY(photo()->isHidden());
    QCOMPARE(m_window->page(), Page::ArticleList);

    // The crossed camera asks the server too; without a photo nothing shows.
    m_window->tapArticle(m_window->indexOf(QStringLiteral("CAB0230")), tapAt::ArticlePhoto);
    QVERIFY(!indicator()->isHidden());
    QVERIFY(m_window->waitForList());
    QVERIFY(photo()->isHidden());
    QVERIFY(photo()->picture().isNull());
    QVERIFY(m_window->dialogs().shown.isEmpty());

    // A tap on the designation only selects.
    m_window->tapArticle(m_window->indexOf(QStringLiteral("CAB0020")), tapAt::ArticleDesignation);
    // Checked without waiting: the indicator did not start, unlike after the taps on a photo.
    QVERIFY(indicator()->isHidden());
    QCOMPARE(list()->selected().text(ArticlePart::Reference), QStringLiteral("CAB0020"));
}

void ArticleListPageTest::sheetAddressKeepsTheSpace()
{
    signIn("rbs-achats", "Fibre2024");
    QVERIFY(m_window->chooseCategory(Category::NetworkCable));
    // Has to exist before the taps, since it gathers the addresses opened from then on.
    OpenedAddresses opened;
    m_window->tapArticle(m_window->indexOf(QStringLiteral("CAB0020")), tapAt::ArticleSheet); // no sheet: nothing opens
    m_window->tapArticle(m_window->indexOf(QStringLiteral("CAB0010")), tapAt::ArticleSheet);
    // Comparing the whole list also covers the first tap: an address opened for CAB0020 would
    // stand in it as well. The space in the folder name is expected as a plain space, not as %20.
    QCOMPARE(opened.wait(1),
             QStringList{QStringLiteral("https://www.site.test/documents/Fiches techniques/CAB0010.pdf")});
}

// Unlike the guiless main of AppRulesTest, this one sets up a full application object, which
// widgets need. The moc file is included below because the Q_OBJECT class is declared in this
// source file, not in a header.
QTEST_MAIN(ArticleListPageTest)
#include "ArticleListPageTest.moc"
