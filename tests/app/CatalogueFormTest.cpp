// Browsing the catalogue against the real demo server: tiles, the query on the thread
// pool, the article list with its prices, photos, sheets, search and navigator.

#include "CategoryCriteria.h"
#include "DemoWindow.h"
#include "list/ItemListView.h"
#include "list/SearchBox.h"
#include "widgets/ActivityIndicator.h"
#include "widgets/ImageView.h"
#include "widgets/PictureShape.h"
#include "widgets/TabControl.h"

#include <QDesktopServices>
#include <QLabel>
#include <QSignalSpy>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QUrl>

#include <memory>

using namespace solbargo;

// Drives the main form through clicks, taps and typed text, then compares the list on screen with
// the table behind it and with fixed expectations. A test signs in or enters as a guest, picks a
// category or presses refresh, and waits with waitForList() before it reads the result, since
// answers arrive later. Checks made before that wait look at the state in between, such as an
// emptied list or a turning indicator. Form, list, table and scripted dialogs belong to the
// fixture's window, and SheetCatcher takes the place of the browser for the sheet test.
class SheetCatcher : public QObject {
    Q_OBJECT

public:
    QStringList opened;

public slots:
    // Has to stay a slot of this name, because QDesktopServices calls the handler by its name.
    // toString() gives the readable form of the address, where a space is a plain space.
    void open(const QUrl &url) { opened << url.toString(); }
};

class CatalogueFormTest : public DemoFixture {
    Q_OBJECT

private slots:
    void tilesAskForTheirFamily_data();
    void tilesAskForTheirFamily();
    void refreshRepeatsTheLastCategory();
    void listFollowsTheTableWithIcons();
    void priceAndStockTexts_data();
    void priceAndStockTexts();
    void guestSeesDrawnStock();
    void serverErrorShowsTheEarlierListAgain();
    void serverErrorOnTheFirstQueryLeavesTheListEmpty();
    void unreachableServerLeavesTheListEmpty();
    void overlappingRefreshesShowTheLatestOnce();
    void search_data();
    void search();
    void searchClosesThePhotoAndSelectsTheFirst();
    void navigatorMovesTableAndSelection();
    void photoShownAndHidden();
    void photoForTheDetailPageWaitsForTheServer();
    void sheetAddressKeepsTheSpace();

private:
    void signIn(const char *login, const char *password);
    ItemListView *list() { return m_window->form().ListView1; }
    ActivityIndicator *indicator() { return m_window->form().AniIndicator2; }

};

// Tab index 1 is the sign of a completed sign-in; the categories are chosen from there.
void CatalogueFormTest::signIn(const char *login, const char *password)
{
    m_window->signIn(QLatin1String(login), QLatin1String(password));
    QCOMPARE(m_window->form().TabControl1->tabIndex(), 1);
}

void CatalogueFormTest::tilesAskForTheirFamily_data()
{
    // "circle" is the name chooseCategory() receives for the tile, and "prefixes" is a piece of a
    // regular expression, so "FIB|JAR" accepts either beginning. "criteria" is compared as text,
    // which makes the order of the numbers in it count.
    QTest::addColumn<QString>("circle");
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("family");
    QTest::addColumn<QString>("criteria");
    QTest::addColumn<QString>("prefixes");

    QTest::newRow("Câble réseau") << "Circle4" << "Câble réseau" << 989 << "and (F_Article.CL_No1 in (989))" << "CAB";
    QTest::newRow("Fibre optique") << "Circle5" << "Fibre optique" << 990 << "and (F_Article.CL_No1 in (990))" << "FIB|JAR";
    QTest::newRow("Electricité") << "Circle6" << "Electricité" << 992 << "and (F_Article.CL_No1 in (992))" << "ELE";
    QTest::newRow("Audiovisuel") << "Circle11" << "Audiovisuel" << 994 << "and (F_Article.CL_No1 in (994))" << "AUD";
    QTest::newRow("Connectivité") << "Circle7" << "Connectivité" << 995 << "and (F_Article.CL_No1 in (995))" << "CON";
    QTest::newRow("Multimédia") << "Circle10" << "Multimédia" << 996 << "and (F_Article.CL_No1 in (996))" << "MUL";
    QTest::newRow("Réseau") << "Circle8" << "Réseau" << 997 << "and (F_Article.CL_No1 in (997))" << "RES";
    QTest::newRow("Vidéosurveillance") << "Circle12" << "Vidéosurveillance" << 2144
                                       << "and (F_Article.CL_No1 in (2144))" << "VID";
    // This tile has no family number: ClNo is 0 and the condition shuts out the eight families of
    // the rows above. What remains carries one of three prefixes.
    QTest::newRow("Autres") << "Circle13" << "Autres" << 0
                            << "and (F_Article.CL_No1 not in (2144,997,996,995,994,992,990,989))" << "OUT|CSO|SRV";
}

void CatalogueFormTest::tilesAskForTheirFamily()
{
    QFETCH(QString, circle);
    QFETCH(QString, title);
    QFETCH(int, family);
    QFETCH(QString, criteria);
    QFETCH(QString, prefixes);
    signIn("rbs-achats", "Fibre2024");
    TFormMain &form = m_window->form();

    QVERIFY(m_window->chooseCategory(circle.toLatin1()));

    QCOMPARE(form.TabControl1->tabIndex(), 2);
    QCOMPARE(form.Label19->text(), title);
    QCOMPARE(form.ClNo, family);
    QCOMPARE(form.SqlLigne, criteria);
    QVERIFY(m_window->dialogs().shown.isEmpty());
    // The server understood the condition: the list holds that family's articles only.
    const QStringList references = m_window->shownReferences();
    // The loop below would pass on an empty list, so a fair number of articles is required first.
    QVERIFY(references.size() > 10);
    // The brackets tie the anchor to each alternative: "^(FIB|JAR)" wants JAR at the start, while
    // "^FIB|JAR" would accept it anywhere in the reference.
    const QRegularExpression family_(QStringLiteral("^(%1)").arg(prefixes));
    for (const QString &reference : references)
        QVERIFY2(family_.match(reference).hasMatch(), qPrintable(reference));
    QCOMPARE(form.FDMemTableListeArticles.RecordCount(), references.size());
}

void CatalogueFormTest::refreshRepeatsTheLastCategory()
{
    signIn("rbs-achats", "Fibre2024");
    TFormMain &form = m_window->form();
    QVERIFY(m_window->chooseCategory("Circle5"));
    const QStringList first = m_window->shownReferences();

    // Elsewhere and back, then the refresh button: the same query again.
    form.TabControl1->SetActiveTab(form.TabItem5);
    form.TabControl1->SetActiveTab(form.TabItem2);
    QTest::mouseClick(form.Button2, Qt::LeftButton);
    // Read before any wait: the click itself must empty the list and show the indicator, so that
    // old articles are not taken for the new answer.
    QVERIFY(list()->items().count() == 0);
    QVERIFY(!indicator()->isHidden());
    QVERIFY(m_window->waitForList());
    QCOMPARE(m_window->shownReferences(), first);
    QCOMPARE(form.Label19->text(), QStringLiteral("Fibre optique"));
    // The repeated query works from SqlLigne, so changing tabs must leave it as the tile set it.
    QCOMPARE(form.SqlLigne, categoryCriteria(family::FibreOptics));
}

void CatalogueFormTest::listFollowsTheTableWithIcons()
{
    signIn("rbs-achats", "Fibre2024");
    TFormMain &form = m_window->form();
    QVERIFY(m_window->chooseCategory("Circle4"));
    TFDMemTable &table = form.FDMemTableListeArticles;
    ItemListModel &items = list()->items();
    QCOMPARE(items.count(), table.RecordCount());
    // After a fill both positions stand at the start, but they count differently: the list from 0,
    // the table from 1.
    QCOMPARE(list()->selectedIndex(), 0);
    QCOMPARE(table.RecNo(), 1);

    int row = 0;
    // With no search active, item n belongs to record n + 1, so one walk through the table checks
    // the order as well as the contents. The walk moves the table's current record and leaves it
    // at the end.
    for (table.First(); !table.Eof(); table.Next(), ++row) {
        const ListItem item = items.item(row);
        QCOMPARE(item.text(u"Text1"), table.FieldByName(QStringLiteral("AR_Design")).AsString());
        QCOMPARE(item.text(u"Text2"), table.FieldByName(QStringLiteral("AR_Ref")).AsString());
        const bool photo = !table.FieldByName(QStringLiteral("AR_Photo")).AsString().isEmpty();
        const bool sheet = !table.FieldByName(QStringLiteral("ME_Fichier")).AsString().isEmpty();
        // Pictures are compared by address: items refer to the form's own pictures, and which one
        // depends on whether AR_Photo is empty.
        QCOMPARE(item.picture(u"Image7"), photo ? &form.ImageRAD->picture() : &form.ImageNOPH->picture());
        QCOMPARE(item.text(u"Text6"), sheet ? QStringLiteral("[ FT ]") : QString());
        // The sheet mark and the sheet icon go together: both follow from ME_Fichier, and without
        // a file name there is neither text nor picture.
        QCOMPARE(item.picture(u"Image8"), sheet ? &form.ImagePDF->picture() : nullptr);
        QCOMPARE(item.picture(u"Image11"), &form.Circle9->picture());
        for (const char16_t *empty : {u"Text4", u"Text9", u"Text10"})
            QVERIFY(item.text(empty).isEmpty());
    }
    QVERIFY(form.SearchBox);
    QVERIFY(form.SearchBox->text().isEmpty());
    QVERIFY(form.Image1->isHidden());
}

void CatalogueFormTest::priceAndStockTexts_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("login");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("circle");
    QTest::addColumn<QString>("reference");
    QTest::addColumn<QString>("price");
    QTest::addColumn<QString>("stock");

    const QLocale fr(QLocale::French, QLocale::France);
    const QLocale en(QLocale::English, QLocale::UnitedStates);
    // The first two rows differ only in the locale: the same price reads 1,27 or 1.27, while the
    // whole number in the stock text stays 11.
    QTest::newRow("own price, French") << fr << "rbs-achats" << "Fibre2024" << "Circle4" << "CAB0010" << "P.U: 1,27 €" << "Stock: 11";
    QTest::newRow("own price, English") << en << "rbs-achats" << "Fibre2024" << "Circle4" << "CAB0010" << "P.U: 1.27 €" << "Stock: 11";
    QTest::newRow("purchase price times the account's coefficient") << fr << "rbs-achats" << "Fibre2024" << "Circle4" << "CAB0210" << "P.U: 1,35 €" << "Stock: 31";
    QTest::newRow("purchase price times the article's coefficient") << fr << "rbs-achats" << "Fibre2024" << "Circle4" << "CAB0110" << "P.U: 3,30 €" << "Stock: 21";
    // A price below zero does not count as the account's own price, so the list price is expected
    // instead.
    QTest::newRow("negative own price: list price") << fr << "dupont" << "Volt-42" << "Circle4" << "CAB0030" << "P.U: 2,97 €" << "Stock: 85";
    QTest::newRow("list price over a hundred") << fr << "dupont" << "Volt-42" << "Circle4" << "CAB0280" << "P.U: 346,50 €" << "Stock: 110";
    QTest::newRow("own price, English, other account") << en << "dupont" << "Volt-42" << "Circle4" << "CAB0020" << "P.U: 2.01 €" << "Stock: 48";
    // The empty price means "not checked"; this row and the next are about the decimal sign in the
    // stock, 76,5 or 76.5.
    QTest::newRow("fractional stock, French") << fr << "rbs-achats" << "Fibre2024" << "Circle5" << "FIB0210" << "" << "Stock: 76,5";
    QTest::newRow("fractional stock, English") << en << "rbs-achats" << "Fibre2024" << "Circle5" << "FIB0210" << "" << "Stock: 76.5";
}

void CatalogueFormTest::priceAndStockTexts()
{
    QFETCH(QLocale, locale);
    QFETCH(QString, login);
    QFETCH(QString, password);
    QFETCH(QString, circle);
    QFETCH(QString, reference);
    QFETCH(QString, price);
    QFETCH(QString, stock);
    // Set before the category is chosen, because the item texts are built with the default locale
    // when the list is filled.
    QLocale::setDefault(locale);
    signIn(login.toLatin1(), password.toLatin1());
    QVERIFY(m_window->chooseCategory(circle.toLatin1()));

    const int index = m_window->indexOf(reference);
    QVERIFY(index >= 0);
    const ListItem item = list()->items().item(index);
    if (!price.isEmpty())
        QCOMPARE(item.text(u"Text5"), price);
    QCOMPARE(item.text(u"Text3"), stock);
}

void CatalogueFormTest::guestSeesDrawnStock()
{
    TFormMain &form = m_window->form();
    // The guest enters through this label, without login or password, so signIn() is not used
    // here.
    QTest::mouseClick(form.Label13, Qt::LeftButton, {}, form.Label13->rect().center());
    QVERIFY(form.Anonymous);
    QVERIFY(m_window->chooseCategory("Circle4"));

    const auto drawn = [&] {
        QStringList texts;
        for (int i = 0; i < list()->items().count(); ++i)
            texts << list()->items().item(i).text(u"Text3");
        return texts;
    };
    // The real figures are taken from the table, which still holds them for a guest; only the text
    // in the list is drawn.
    QStringList real;
    TFDMemTable &table = form.FDMemTableListeArticles;
    for (table.First(); !table.Eof(); table.Next())
        real << QStringLiteral("Stock: ") + table.FieldByName(QStringLiteral("AS_QteSto")).AsString();
    // The walk above ended behind the last record, so the table is put back on its first one.
    table.First();

    const QStringList first = drawn();
    QCOMPARE(first.size(), 45);
    // Accepts whole numbers from 0 to 999 without leading zeros: "Stock: 0" and "Stock: 110"
    // match, "Stock: 007" and "Stock: 76,5" do not.
    static const QRegularExpression number(QStringLiteral("^Stock: (0|[1-9][0-9]{0,2})$"));
    for (const QString &text : first)
        QVERIFY2(number.match(text).hasMatch(), qPrintable(text));
    // The lists are compared as a whole, so a drawn number may equal the real one for some
    // articles without failing the test.
    QVERIFY2(first != real, "a guest never sees the real stock");
    // Prices follow the same rule for everyone: the guest account has list prices.
    QCOMPARE(list()->items().item(m_window->indexOf(QStringLiteral("CAB0010"))).text(u"Text5"), QStringLiteral("P.U: 1,49 €"));

    QTest::mouseClick(form.Button2, Qt::LeftButton);
    QVERIFY(m_window->waitForList());
    QVERIFY2(drawn() != first, "new numbers at each refresh");
}

void CatalogueFormTest::serverErrorShowsTheEarlierListAgain()
{
    signIn("rbs-achats", "Fibre2024");
    TFormMain &form = m_window->form();
    QVERIFY(m_window->chooseCategory("Circle4"));
    const QStringList earlier = m_window->shownReferences();

    // A condition the server refuses: it answers with an error.
    form.SqlLigne = QStringLiteral("and 1=1");
    // A count that cannot occur: should the dialog never appear, the comparison with 0 below fails
    // instead of passing by accident.
    int itemsWhenShown = -1;
    bool turningWhenShown = false;
    // The state has to be caught while the message is up, since by the end of waitForList() the
    // list is filled again and the in-between state is gone.
    m_window->dialogs().onShown = [&](const ScriptedDialogs::Shown &) {
        itemsWhenShown = list()->items().count();
        turningWhenShown = !indicator()->isHidden();
    };
    QTest::mouseClick(form.Button2, Qt::LeftButton);
    QVERIFY(m_window->waitForList());

    QCOMPARE(m_window->dialogs().shown.size(), 1);
    const ScriptedDialogs::Shown message = m_window->dialogs().shown.first();
    QVERIFY(message.plain);
    // Only the beginning is fixed: the form's own prefix followed by the start of the server's
    // answer.
    QVERIFY2(message.text.startsWith(QStringLiteral("Lecture Stock Articles erreur: Article criteria refused")),
             qPrintable(message.text));
    // First the message, then the list, then the indicator.
    QCOMPARE(itemsWhenShown, 0);
    QVERIFY(turningWhenShown);
    // A refused refresh must not cost the user the list: the same references return in the same
    // order, with the first one selected.
    QCOMPARE(m_window->shownReferences(), earlier);
    QCOMPARE(list()->selectedIndex(), 0);
    QCOMPARE(form.Label19->text(), QStringLiteral("Câble réseau"));
}

void CatalogueFormTest::serverErrorOnTheFirstQueryLeavesTheListEmpty()
{
    signIn("rbs-achats", "Fibre2024");
    TFormMain &form = m_window->form();
    // Goes to the list page directly instead of through a tile, so no earlier query has filled the
    // table and there is nothing to fall back on.
    form.TabControl1->SetActiveTab(form.TabItem2);
    form.SqlLigne = QStringLiteral("and 1=1");
    QTest::mouseClick(form.Button2, Qt::LeftButton);
    QVERIFY(m_window->waitForList());

    // The server's message alone: no table to walk is no error of its own.
    QCOMPARE(m_window->dialogs().shown.size(), 1);
    QVERIFY(m_window->dialogs().shown.first().text.startsWith(QStringLiteral("Lecture Stock Articles erreur: ")));
    // The table was never opened, which sets this case apart from a query that succeeds with no
    // records.
    QVERIFY(!form.FDMemTableListeArticles.Active());
    QCOMPARE(list()->items().count(), 0);
    QVERIFY(!indicator()->isEnabled());
    // The list's update was ended: a new item reaches the view at once.
    QSignalSpy inserted(&list()->items(), &QAbstractItemModel::rowsInserted);
    list()->items().add();
    QCOMPARE(inserted.count(), 1);
}

void CatalogueFormTest::unreachableServerLeavesTheListEmpty()
{
    signIn("rbs-achats", "Fibre2024");
    TFormMain &form = m_window->form();
    QVERIFY(m_window->chooseCategory("Circle4"));
    QVERIFY(list()->items().count() > 0);

    // From here on requests meet a port where nobody listens, so the connection itself fails,
    // unlike a query that the server refuses.
    m_window->module().DSRestConnection1.Port = unusedLoopbackPort();
    // True here tells only that the query came to its end; the failure shows in the dialog and the
    // empty list.
    QVERIFY(m_window->chooseCategory("Circle5"));

    // The cables must not come back as they do after a refused refresh: the title already names
    // another category, and old articles under it would mislead.
    QCOMPARE(list()->items().count(), 0);
    QCOMPARE(m_window->dialogs().shown.size(), 1);
    QCOMPARE(m_window->dialogs().shown.first().type, MsgDlgType::Error);
    QVERIFY(m_window->dialogs().shown.first().text.contains(QStringLiteral("Connexion au serveur")));
    QVERIFY(indicator()->isHidden());
    QVERIFY(!indicator()->isEnabled());
    // Title and condition belong to the category that failed, so the plain refresh further down
    // asks for fibre without another tap on the tile.
    QCOMPARE(form.Label19->text(), QStringLiteral("Fibre optique"));
    QCOMPARE(form.SqlLigne, categoryCriteria(family::FibreOptics));

    // The server back: the next refresh shows the list.
    m_window->module().DSRestConnection1.Port = m_server->port();
    QTest::mouseClick(form.Button2, Qt::LeftButton);
    QVERIFY(m_window->waitForList());
    QVERIFY(list()->items().count() > 0);
}

void CatalogueFormTest::overlappingRefreshesShowTheLatestOnce()
{
    signIn("rbs-achats", "Fibre2024");
    TFormMain &form = m_window->form();
    // Both lists are fetched on their own first, to know what each answer looks like before the
    // queries overlap.
    QVERIFY(m_window->chooseCategory("Circle5"));
    const QStringList fibre = m_window->shownReferences();
    QVERIFY(m_window->chooseCategory("Circle4"));
    const QStringList cables = m_window->shownReferences();

    // Every fill the list receives, by its first reference and size.
    QList<QStringList> fills;
    // Stores the complete reference list at each reset that leaves items in the model. Resets that
    // leave it empty are passed over, as clearing the list is not a fill.
    connect(&list()->items(), &QAbstractItemModel::modelReset, this, [&] {
        if (list()->items().count() > 0)
            fills << m_window->shownReferences();
    });
    // Three refreshes before any has come back: fibre twice, then cables.
    form.SqlLigne = categoryCriteria(family::FibreOptics);
    form.Button2Click(form.Button2);
    form.Button2Click(form.Button2);
    // Changed while two queries are still under way, so each query has to keep the condition it
    // was started with.
    form.SqlLigne = categoryCriteria(family::NetworkCable);
    form.Button2Click(form.Button2);
    // The indicator stops once the last of the three has come back.
    QVERIFY(m_window->waitForList());

    // Three queries but one fill: the two fibre answers are outdated when they arrive and must be
    // dropped, whatever order they come in.
    QCOMPARE(fills.size(), 1);
    QCOMPARE(fills.first(), cables);
    QCOMPARE(m_window->shownReferences(), cables);
    QVERIFY(m_window->dialogs().shown.isEmpty());
    QVERIFY(indicator()->isHidden());
    // Guards the test's own premise: if both categories gave the same list, the comparison with
    // the cables would prove nothing.
    QVERIFY(fibre != cables);
}

void CatalogueFormTest::search_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("shown");
    // The full list has 45 items. The text is looked for inside an item's texts, without regard to
    // case and with outer blanks removed, but "cable" does not find "câble".
    QTest::newRow("designation") << "cordon" << 32;
    QTest::newRow("capitals find the same") << "CORDON" << 32;
    QTest::newRow("surrounding blanks dropped") << "  Cordon  " << 32;
    QTest::newRow("accented") << "câble" << 13;
    QTest::newRow("accented capitals") << "CÂBLE" << 13;
    QTest::newRow("accents not folded") << "cable" << 0;
    QTest::newRow("reference") << "cab0010" << 1;
    // This row and the price row show that the search covers more than designation and reference:
    // the mark "[ FT ]" and the price text count too.
    QTest::newRow("sheet mark") << "[ ft ]" << 12;
    QTest::newRow("price text") << "p.u: 1,27 €" << 1;
    QTest::newRow("no match") << "zzz" << 0;
    // Once the blanks are removed nothing is left to look for, which means no filter rather than
    // no match.
    QTest::newRow("only blanks show everything") << "   " << 45;
}

void CatalogueFormTest::search()
{
    QFETCH(QString, typed);
    QFETCH(int, shown);
    signIn("rbs-achats", "Fibre2024");
    QVERIFY(m_window->chooseCategory("Circle4"));
    solbargo::SearchBox *box = m_window->form().SearchBox;
    QVERIFY(box);

    typeInto(box, typed);
    QCOMPARE(list()->items().count(), shown);
    // A search that finds something selects its first item; one that finds nothing must leave no
    // selection, hence -1.
    QCOMPARE(list()->selectedIndex(), shown > 0 ? 0 : -1);

    box->clear();
    QCOMPARE(list()->items().count(), 45);
    QCOMPARE(list()->selectedIndex(), 0);
}

void CatalogueFormTest::searchClosesThePhotoAndSelectsTheFirst()
{
    signIn("rbs-achats", "Fibre2024");
    TFormMain &form = m_window->form();
    QVERIFY(m_window->chooseCategory("Circle4"));
    // The point is relative to the item: {50, 70} lies on the photo icon, {295, 70} on the sheet
    // icon and {200, 20} on the designation. A change in the item's layout has to be followed
    // here.
    m_window->tapItem(m_window->indexOf(QStringLiteral("CAB0010")), {50, 70});
    QVERIFY(m_window->waitForList());
    QVERIFY(form.Image1->isVisible());
    // Table and selection are moved away from the start, otherwise the checks for index 0 and
    // record 1 would hold without the search doing anything.
    form.FDMemTableListeArticles.Last();
    list()->setSelectedIndex(5);

    typeInto(form.SearchBox, QStringLiteral("rj45"));
    QVERIFY(form.Image1->isHidden());
    // Hiding is not enough: the picture itself must be dropped too, so that an old photo cannot
    // reappear later.
    QVERIFY(form.Image1->picture().isNull());
    QCOMPARE(list()->selectedIndex(), 0);
    QCOMPARE(form.FDMemTableListeArticles.RecNo(), 1);

    // A new fill empties the search text and shows every item.
    QTest::mouseClick(form.Button2, Qt::LeftButton);
    QVERIFY(m_window->waitForList());
    QVERIFY(form.SearchBox->text().isEmpty());
    QCOMPARE(list()->items().count(), 45);
}

void CatalogueFormTest::navigatorMovesTableAndSelection()
{
    signIn("rbs-achats", "Fibre2024");
    TFormMain &form = m_window->form();
    QVERIFY(m_window->chooseCategory("Circle4"));
    // The buttons are found by object name within the navigator, so the names in the steps below
    // must match those the widget gives them.
    const auto press = [&](const char *button) {
        QTest::mouseClick(form.BindNavigator1->findChild<QToolButton *>(QLatin1String(button)), Qt::LeftButton);
    };
    // Selection and record move separately. After nbLast gives 44 and 45, nbNext drops the
    // selection to -1 while the table stays on 45. After nbFirst and nbPrior they stand at -1 and
    // 1, so nbNext leads to 0 and 2, and from there the record is two ahead of the index instead
    // of one.
    const struct {
        const char *button;
        int selected;
        int record;
    } steps[] = {
        {"nbLast", 44, 45}, {"nbNext", -1, 45}, {"nbFirst", 0, 1}, {"nbPrior", -1, 1},
        {"nbNext", 0, 2},   {"nbNext", 1, 3},   {"nbPrior", 0, 2},
    };
    // Each step starts where the one before it ended, so the steps cannot be reordered or removed
    // singly. The button's name is the message on failure.
    for (const auto &step : steps) {
        press(step.button);
        QVERIFY2(list()->selectedIndex() == step.selected, step.button);
        QVERIFY2(form.FDMemTableListeArticles.RecNo() == step.record, step.button);
    }
    // Among the items a search leaves, the last shown one.
    typeInto(form.SearchBox, QStringLiteral("câble"));
    press("nbLast");
    // The search leaves 13 items, so the last one has index 12, not 44 as in the full list.
    QCOMPARE(list()->selectedIndex(), 12);
}

void CatalogueFormTest::photoShownAndHidden()
{
    signIn("rbs-achats", "Fibre2024");
    TFormMain &form = m_window->form();
    QVERIFY(m_window->chooseCategory("Circle4"));

    m_window->tapItem(m_window->indexOf(QStringLiteral("CAB0010")), {50, 70});
    // The photo is fetched in the background, so the indicator must be on right after the tap;
    // waitForList() then waits for the photo as it does for a list.
    QVERIFY(!indicator()->isHidden());
    QVERIFY(m_window->waitForList());
    QVERIFY(form.Image1->isVisible());
    QVERIFY(!form.Image1->picture().isNull());
    QCOMPARE(list()->selected().text(u"Text2"), QStringLiteral("CAB0010"));

    // A tap on the photo closes it.
    QTest::mouseClick(form.Image1, Qt::LeftButton, {}, form.Image1->rect().center());
    QVERIFY(form.Image1->isHidden());
    QVERIFY(form.Image1->picture().isNull());

    // The crossed camera asks the server too; without a photo nothing shows.
    m_window->tapItem(m_window->indexOf(QStringLiteral("CAB0230")), {50, 70});
    QVERIFY(!indicator()->isHidden());
    QVERIFY(m_window->waitForList());
    QVERIFY(form.Image1->isHidden());
    QVERIFY(form.Image1->picture().isNull());
    QVERIFY(m_window->dialogs().shown.isEmpty());

    // A tap on the designation only selects.
    m_window->tapItem(m_window->indexOf(QStringLiteral("CAB0020")), {200, 20});
    // Checked without a wait: an indicator that is off straight after the tap shows that no photo
    // was asked for.
    QVERIFY(indicator()->isHidden());
    QCOMPARE(list()->selected().text(u"Text2"), QStringLiteral("CAB0020"));
}

void CatalogueFormTest::photoForTheDetailPageWaitsForTheServer()
{
    signIn("rbs-achats", "Fibre2024");
    TFormMain &form = m_window->form();
    QVERIFY(m_window->chooseCategory("Circle4"));
    // Hidden beforehand, so that finding it shown afterwards can only be the work of LoadPhoto().
    form.Image2->hide();

    list()->setSelectedIndex(m_window->indexOf(QStringLiteral("CAB0010")));
    // LoadPhoto() takes the article from the list's selection, so the index has to be set first.
    // The result is checked on the next line with no wait between, as the call returns only when
    // the photo is there.
    form.LoadPhoto(list(), form.Image2);
    QVERIFY(!form.Image2->isHidden());
    QVERIFY(!form.Image2->picture().isNull());

    // No photo: the picture goes, the visibility stays.
    list()->setSelectedIndex(m_window->indexOf(QStringLiteral("CAB0230")));
    form.LoadPhoto(list(), form.Image2);
    QVERIFY(form.Image2->picture().isNull());
    // isHidden() looks at the widget's own flag, so the check holds even while the page around the
    // image is not on show.
    QVERIFY(!form.Image2->isHidden());
    QVERIFY(indicator()->isHidden());
}

void CatalogueFormTest::sheetAddressKeepsTheSpace()
{
    signIn("rbs-achats", "Fibre2024");
    QVERIFY(m_window->chooseCategory("Circle4"));
    SheetCatcher catcher;
    // Addresses with this scheme now go to the catcher instead of a browser.
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &catcher, "open");
    m_window->tapItem(m_window->indexOf(QStringLiteral("CAB0010")), {295, 70});
    m_window->tapItem(m_window->indexOf(QStringLiteral("CAB0020")), {295, 70}); // no sheet: nothing opens
    // Removed before the comparison, which leaves the function on failure, and before the catcher
    // goes out of scope; otherwise a later address would be sent to a destroyed object.
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    // Comparing with a list of exactly one address also proves that the second tap opened nothing.
    QCOMPARE(catcher.opened,
             QStringList{QStringLiteral("https://www.site.test/documents/Fiches techniques/CAB0010.pdf")});
}

QTEST_MAIN(CatalogueFormTest)
#include "CatalogueFormTest.moc"
