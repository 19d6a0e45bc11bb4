// The window as a screen reader and the keyboard meet it: what each control is called and is,
// what a list item reads, where Tab goes on each page, and a whole visit without the mouse.

#include "DemoWindow.h"
#include "app/list/ItemListView.h"
#include "app/pages/ItemLayouts.h"
#include "app/widgets/ImageView.h"
#include "basket/BasketLine.h"
#include "tests/demo-server/DemoAccounts.h"

#include <QAccessible>
#include <QApplication>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTest>

using namespace solbargo;

namespace {

// Gives the expected texts words instead of numbers. A role without a word here comes out with its
// number, so a failed comparison still shows which role was met.
QString roleName(QAccessible::Role role)
{
    switch (role) {
    case QAccessible::Button: return QStringLiteral("button");
    case QAccessible::Link: return QStringLiteral("link");
    case QAccessible::EditableText: return QStringLiteral("text");
    case QAccessible::List: return QStringLiteral("list");
    case QAccessible::ListItem: return QStringLiteral("list item");
    case QAccessible::SpinBox: return QStringLiteral("spin button");
    case QAccessible::ComboBox: return QStringLiteral("combo box");
    default: return QStringLiteral("role %1").arg(int(role));
    }
}

// What a screen reader is told of the control: its role and its name.
QString said(QObject *control)
{
    QAccessibleInterface *reader = QAccessible::queryAccessibleInterface(control);
    // A control without an accessible interface gives a text that matches no row of the table, so
    // the comparison fails instead of the test crashing on a null pointer.
    if (!reader)
        return QStringLiteral("nothing");
    // Role and name go into one text, such as "button « Panier »", so that a single comparison
    // checks both.
    return roleName(reader->role()) + QStringLiteral(" « ") + reader->text(QAccessible::Name) + QStringLiteral(" »");
}

// Each page's controls as a reader is told of them.
struct Told {
    const char *page;
    const char *control;
    // Exactly what said() has to return, in UTF-8 for the accents and the « » marks.
    const char *said;
};

// Rows are looked up one by one, so their order does not matter. Three of the nine category tiles
// are listed.
const Told EveryPage[] = {
    {"loginPage", "aboutUsLink", "link « Qui sommes nous ? »"},
    {"loginPage", "loginEdit", "text « Login »"},
    {"loginPage", "loginRevealButton", "button « Afficher le login »"},
    {"loginPage", "passwordEdit", "text « Mot de passe »"},
    {"loginPage", "passwordRevealButton", "button « Afficher le mot de passe »"},
    {"loginPage", "signInButton", "button « Se Connecter »"},
    {"loginPage", "becomeCustomerLink", "link « Je souhaite devenir client »"},
    {"loginPage", "guestLink", "link « Continuer sans compte »"},
    {"categoriesPage", "boughtBeforeLink", "link « Déjà commandés »"},
    {"categoriesPage", "signOutLink", "link « Se déconnecter »"},
    {"categoriesPage", "catalogueSearchEdit", "text « Rechercher un article »"},
    {"categoriesPage", "historyLink", "link « Mes commandes »"},
    {"categoriesPage", "quickOrderLink", "link « Commande rapide »"},
    {"categoriesPage", "basketButton", "button « Panier »"},
    {"categoriesPage", "networkCableTileButton", "button « Câble réseau »"},
    {"categoriesPage", "videoSurveillanceTileButton", "button « Vidéosurveillance »"},
    {"categoriesPage", "othersTileButton", "button « Autres »"},
    {"articleListPage", "articleListBackButton", "button « Retour »"},
    {"articleListPage", "refreshButton", "button « Actualiser »"},
    {"articleListPage", "firstButton", "button « Premier »"},
    {"articleListPage", "priorButton", "button « Précédent »"},
    {"articleListPage", "nextButton", "button « Suivant »"},
    {"articleListPage", "lastButton", "button « Dernier »"},
    {"articleListPage", "articleSearchEdit", "text « Rechercher dans la liste »"},
    {"articleListPage", "items", "list « Articles »"},
    {"searchResultsPage", "searchResultsBackButton", "button « Retour »"},
    {"searchResultsPage", "items", "list « Articles trouvés »"},
    {"articleDetailPage", "detailBackButton", "button « Retour »"},
    {"articleDetailPage", "addToBasketButton", "button « AJOUTER AU PANIER »"},
    {"articleDetailPage", "quantitySpinBox", "spin button « Quantité »"},
    {"basketPage", "basketBackButton", "button « Retour »"},
    {"basketPage", "quickOrderLink", "link « Commande rapide »"},
    {"basketPage", "orderReferenceEdit", "text « Réf. de commande »"},
    {"basketPage", "clearAddressButton", "button « Effacer l'adresse de livraison »"},
    {"basketPage", "deliveryAddressCombo", "combo box « Adresse de livraison »"},
    {"basketPage", "items", "list « Lignes du panier »"},
    {"basketPage", "emptyBasketButton", "button « Vider le panier »"},
    {"basketPage", "orderButton", "button « COMMANDER »"},
    {"quickOrderPage", "quickOrderBackButton", "button « Retour »"},
    {"quickOrderPage", "quickOrderEdit", "text « Lignes à commander »"},
    {"quickOrderPage", "openFileButton", "button « Ouvrir un fichier… »"},
    {"quickOrderPage", "checkLinesButton", "button « Vérifier »"},
    {"quickOrderPage", "quickOrderResultList", "list « Lignes vérifiées »"},
    {"quickOrderPage", "addLinesButton", "button « Ajouter au panier »"},
    {"historyPage", "historyBackButton", "button « Retour »"},
    {"historyPage", "pastOrderList", "list « Commandes »"},
    {"orderPreviewPage", "previewBackButton", "button « Retour »"},
    {"orderPreviewPage", "senderEmailEdit", "text « Votre adresse Email »"},
    {"orderPreviewPage", "sendButton", "button « Envoyer »"},
    {"orderPreviewPage", "signInToSendLink", "link « Connectez-vous pour envoyer une commande »"},
    {"boughtBeforePage", "boughtBackButton", "button « Retour »"},
    {"boughtBeforePage", "searchEdit", "text « Rechercher dans la liste »"},
    {"boughtBeforePage", "items", "list « Articles déjà commandés »"},
};

} // namespace

// The tests drive the fixture's window through m_window. Those that follow the focus activate the
// window first, send keys with press() and read the Tab order back with tabCycle().
// signInWithTheKeyboard() is a step of keyboardAloneOrders() and not a slot, so Qt Test does not
// run it by itself.
class AccessibilityTest : public DemoFixture {
    Q_OBJECT

private slots:
    void everyControlIsNamed();
    void listItemsReadWhatTheyShow();
    void tapsAreReaderActions();
    void revealFromTheKeyboard();
    void keyboardAloneOrders();
    void tabWalksTheOtherPages();

private:
    // Qt remembers a window's focus widget even while another window is active; this is null when
    // nothing in the window has taken the focus.
    QWidget *focused() const { return m_window->window().focusWidget(); }
    void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    // The controls Tab reaches, from the one that has the focus until it comes back to it,
    // one after the other; a "!" after those whose look does not show the focus.
    QString tabCycle();
    void signInWithTheKeyboard();
};

void AccessibilityTest::press(int key, Qt::KeyboardModifiers modifiers)
{
    // A page change can hide the control that had the focus, or leave none: the key then goes to
    // the window, where its shortcuts can still act.
    QWidget *target = focused() && focused()->isVisible() ? focused() : &m_window->window();
    QTest::keyClick(target, Qt::Key(key), modifiers);
}

// Takes a picture of the focused control, presses Tab, and takes the picture again now that the
// focus has gone: two equal pictures mean that the focus cannot be seen. The detail page gives
// "detailBackButton addToBasketButton quantitySpinBox"; were the middle button to look the same
// both times, its name would read "addToBasketButton!" and the caller's comparison would fail.
QString AccessibilityTest::tabCycle()
{
    QStringList names;
    // The walk starts where the focus is, so the caller places it first; that decides which name
    // comes first. Some control must have the focus, as it is used unchecked.
    QWidget *start = focused();
    // The bound ends a walk caught in a loop that misses the start. The longest order expected in
    // these tests has 15 names, well below 40.
    for (int step = 0; step < 40; ++step) {
        QWidget *control = focused();
        const QImage focusedLook = control->grab().toImage();
        // Tab types a tab in a text of several lines: Ctrl+Tab leaves it.
        press(Qt::Key_Tab, qobject_cast<QPlainTextEdit *>(control) ? Qt::ControlModifier : Qt::NoModifier);
        // A control that looks the same with and without the focus is marked.
        names << control->objectName() + (control->grab().toImage() == focusedLook ? QStringLiteral("!") : QString());
        // Tested after the name is added, so the start stands once in the result, at the front.
        if (focused() == start)
            return names.join(u' ');
    }
    // The added words make the comparison with an expected order fail, while the names before them
    // show where Tab went.
    return names.join(u' ') + QStringLiteral(" (Tab never came back)");
}

// The table is checked before anyone signs in, so the pages must already exist with their controls
// and names, shown or not.
void AccessibilityTest::everyControlIsNamed()
{
    for (const Told &told : EveryPage) {
        auto *page = m_window->find(told.page);
        // Searched under its page, since "items", for one, is the object name of a list on four
        // pages.
        QObject *control = page->findChild<QObject *>(QLatin1String(told.control));
        QVERIFY2(control, told.control);
        // The control's name stands on both sides, so that a failure tells which row it comes
        // from.
        QCOMPARE(QStringLiteral("%1: %2").arg(told.control, said(control)),
                 QStringLiteral("%1: %2").arg(told.control, QString::fromUtf8(told.said)));
    }
    // The basket's count is said with it.
    m_window->continueAsGuest();
    QVERIFY(m_window->chooseCategory(Category::NetworkCable));
    QVERIFY(m_window->addToBasket(m_window->shownReferences().first(), 2));
    // The article goes in with a quantity of 2 and the description still says 1: it counts the
    // basket's lines, not the pieces.
    QCOMPARE(QAccessible::queryAccessibleInterface(m_window->find("basketButton"))->text(QAccessible::Description),
             QStringLiteral("1"));
}

// The expected readings are built from the model's own texts, so they follow the demo data. The
// category chosen must hold an article with a sheet mark and one without.
void AccessibilityTest::listItemsReadWhatTheyShow()
{
    m_window->continueAsGuest();
    QVERIFY(m_window->chooseCategory(Category::FibreOptics));
    QAccessibleInterface *list = QAccessible::queryAccessibleInterface(m_window->articleList()->view());
    QCOMPARE(list->role(), QAccessible::List);
    const ItemListModel &items = m_window->articleList()->items();
    // The reader has to find the whole model, not just the rows in view.
    QCOMPARE(list->childCount(), items.count());
    // Each shown text, as the item reads from the top down: the sheet's mark only when there
    // is one, so both kinds are looked at.
    bool sheetSeen = false, noSheetSeen = false;
    // Stops once an item of each kind has been compared; items met on the way are compared as
    // well, even when their kind was seen before.
    for (int i = 0; i < items.count() && !(sheetSeen && noSheetSeen); ++i) {
        const ListItem item = m_window->articleList()->items().item(i);
        QStringList shown{item.text(ArticlePart::Reference), item.text(ArticlePart::Designation),
                          item.text(ArticlePart::Stock), item.text(ArticlePart::UnitPrice)};
        const bool sheet = !item.text(ArticlePart::SheetMark).isEmpty();
        if (sheet)
            shown << QStringLiteral("[ FT ]");
        (sheet ? sheetSeen : noSheetSeen) = true;
        QAccessibleInterface *read = list->child(i);
        QCOMPARE(read->role(), QAccessible::ListItem);
        QCOMPARE(read->text(QAccessible::Name), shown.join(QStringLiteral(", ")));
        // The expected text comes from the same model, so an empty price would match itself;
        // looking for the euro sign catches that.
        QVERIFY(read->text(QAccessible::Name).contains(QStringLiteral(" €")));
    }
    // Fails when the list held one kind only, as the loop would then have left the other reading
    // unchecked.
    QVERIFY(sheetSeen && noSheetSeen);

    // The basket's lines say their amounts and quantity too.
    QVERIFY(m_window->addToBasket(m_window->shownReferences().first(), 3));
    m_window->openBasket();
    QVERIFY(m_window->settle());
    QAccessibleInterface *basket = QAccessible::queryAccessibleInterface(m_window->basketList()->view());
    // The guest's basket has to start empty here: a line kept from everyControlIsNamed(), which
    // uses the guest account too, could be counted as well.
    QCOMPARE(basket->childCount(), 1);
    const ListItem line = m_window->basketList()->items().item(0);
    // The order differs from an article's: the line total is read second, before the designation,
    // and the unit price last.
    QCOMPARE(basket->child(0)->text(QAccessible::Name),
             QStringList({line.text(BasketPart::Reference), line.text(BasketPart::LineTotal),
                          line.text(BasketPart::Designation), line.text(BasketPart::QuantityText),
                          line.text(BasketPart::UnitPrice)})
                 .join(QStringLiteral(", ")));
}

// Goes in as a guest and opens a category through accessible actions alone, so the link and the
// tile must answer the action itself, without a mouse or key event from the test.
void AccessibilityTest::tapsAreReaderActions()
{
    // A reader's press on a link or a tile does what a tap does.
    QAccessibleInterface *guest = QAccessible::queryAccessibleInterface(m_window->find("guestLink"));
    // Qt lists actions in order of preference and a reader may offer just the first, so the press
    // has to lead.
    QCOMPARE(guest->actionInterface()->actionNames().first(), QAccessibleActionInterface::pressAction());
    guest->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    // The guest's record is asked from the server in the background, so the page is checked once
    // that is over.
    QVERIFY(m_window->settle());
    QCOMPARE(m_window->page(), Page::Categories);
    QAccessibleInterface *tile = QAccessible::queryAccessibleInterface(m_window->find("othersTileButton"));
    tile->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QVERIFY(m_window->settle());
    QCOMPARE(m_window->page(), Page::ArticleList);
}

// Runs the same steps on both edits. They build on each other: each way of showing the text must
// leave it hidden again before the next is tried.
void AccessibilityTest::revealFromTheKeyboard()
{
    m_window->window().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&m_window->window()));
    const struct {
        const char *edit;
        const char *button;
    } cases[] = {{"loginEdit", "loginRevealButton"}, {"passwordEdit", "passwordRevealButton"}};
    for (const auto &c : cases) {
        auto *edit = m_window->find<QLineEdit>(c.edit);
        QWidget *button = m_window->find(c.button);
        // Gives both edits the same start, a hidden "abc", whatever mode they were in.
        edit->setEchoMode(QLineEdit::Password);
        edit->setText(QStringLiteral("abc"));
        edit->setFocus(Qt::TabFocusReason);
        press(Qt::Key_Tab);
        QCOMPARE(focused(), button);
        // displayText() is what the edit draws: mask characters while the text is hidden, "abc"
        // once it is shown.
        const auto shown = [edit] { return edit->displayText() == QStringLiteral("abc"); };

        // Space shows the text while it is held, as the mouse does.
        QTest::keyPress(button, Qt::Key_Space);
        // keyPress() alone keeps Space down; press() would have let it go again at once.
        QVERIFY2(shown(), c.button);
        QTest::keyRelease(button, Qt::Key_Space);
        QVERIFY2(!shown(), c.button);

        // Return shows it until the next Return, and until the focus goes past the edit.
        press(Qt::Key_Return);
        QVERIFY2(shown(), c.button);
        // Going back from the button to its edit keeps the text shown. Tab then returns to the
        // button, where the next Return hides it.
        edit->setFocus(Qt::BacktabFocusReason);
        QVERIFY2(shown(), c.button);
        press(Qt::Key_Tab);
        press(Qt::Key_Return);
        QVERIFY2(!shown(), c.button);
        // Shown once more and then left with Tab: the focus passes both the edit and the button,
        // and that alone has to hide the text.
        press(Qt::Key_Return);
        press(Qt::Key_Tab);
        QVERIFY2(focused() != edit && focused() != button, c.button);
        QVERIFY2(!shown(), c.button);

        // A reader's press, which cannot hold, does as Return.
        QAccessibleActionInterface *reader = QAccessible::queryAccessibleInterface(button)->actionInterface();
        reader->doAction(QAccessibleActionInterface::pressAction());
        // Polled rather than checked at once, as the action may take effect only after events have
        // been processed.
        QTRY_VERIFY2(shown(), c.button);
        reader->doAction(QAccessibleActionInterface::pressAction());
        QTRY_VERIFY2(!shown(), c.button);
    }
}

// Needs the login page with the focus in the login field, and leaves the window on the categories,
// signed in as the first demo account.
void AccessibilityTest::signInWithTheKeyboard()
{
    const demo::test::DemoAccount &account = demo::test::kDemoAccounts[0];
    QCOMPARE(focused()->objectName(), QStringLiteral("loginEdit"));
    // The full round ends on loginEdit again, so the typing below can start without moving the
    // focus.
    QCOMPARE(tabCycle(), QStringLiteral("loginEdit loginRevealButton passwordEdit passwordRevealButton signInButton "
                                        "becomeCustomerLink guestLink webSiteLink aboutUsLink"));
    typeInto(focused(), QLatin1String(account.login));
    // The first Tab lands on loginRevealButton and the second on passwordEdit, as in the order
    // above.
    press(Qt::Key_Tab);
    press(Qt::Key_Tab);
    typeInto(focused(), QLatin1String(account.password));
    // Return in the password field signs in; the button is not needed.
    press(Qt::Key_Return);
    QVERIFY(m_window->settle());
    QCOMPARE(m_window->page(), Page::Categories);
}

// One visit from the sign-in to an emptied basket: each step relies on the page, the selection and
// the basket left by the one before, so they cannot be reordered freely. Focus is set by code
// where a Tab walk needs a known start or a step needs a given control.
void AccessibilityTest::keyboardAloneOrders()
{
    m_window->window().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&m_window->window()));
    signInWithTheKeyboard();

    // Ctrl+F: into the search; Tab then walks the page as it reads.
    press(Qt::Key_F, Qt::ControlModifier);
    QCOMPARE(focused()->objectName(), QStringLiteral("catalogueSearchEdit"));
    // Ctrl+F has put the focus in the middle of the page; starting from the first control lets the
    // order be written as the page reads.
    m_window->find("boughtBeforeLink")->setFocus(Qt::TabFocusReason);
    QCOMPARE(tabCycle(),
             QStringLiteral("boughtBeforeLink signOutLink catalogueSearchEdit historyLink quickOrderLink "
                            "basketButton networkCableTileButton fibreOpticsTileButton electricalTileButton "
                            "audiovisualTileButton connectivityTileButton multimediaTileButton networkTileButton "
                            "videoSurveillanceTileButton othersTileButton"));

    // A tile from the keyboard opens its list.
    m_window->find("fibreOpticsTileButton")->setFocus(Qt::TabFocusReason);
    press(Qt::Key_Space);
    QVERIFY(m_window->settle());
    QVERIFY(m_window->waitForList());
    QCOMPARE(m_window->page(), Page::ArticleList);
    press(Qt::Key_F, Qt::ControlModifier);
    QCOMPARE(focused()->objectName(), QStringLiteral("articleSearchEdit"));
    m_window->find("articleListBackButton")->setFocus(Qt::TabFocusReason);
    // The list is a single stop, "items": inside it the arrows move, not Tab.
    QCOMPARE(tabCycle(), QStringLiteral("articleListBackButton refreshButton firstButton priorButton nextButton "
                                        "lastButton articleSearchEdit items"));

    // On the list: the arrows go to an article with a photo, P shows it, Escape closes it,
    // Return opens the article.
    m_window->articleList()->view()->setFocus(Qt::TabFocusReason);
    ItemListView *list = m_window->articleList();
    const auto hasPhoto = [list] {
        // Compares addresses: an article has a photo when its picture is the shared one, not
        // merely one that looks alike.
        return list->selected().picture(ArticlePart::Photo) == &sharedPicture(Picture::CameraPhotos);
    };
    // An article already selected with a photo takes no key press. The item count bounds the
    // search, and the check after it fails when no photo was found.
    for (int step = 0; step < list->items().count() && !hasPhoto(); ++step)
        press(Qt::Key_Down);
    QVERIFY(hasPhoto());
    press(Qt::Key_P);
    auto *photo = m_window->find<ImageView>("photoViewer");
    // The photo may appear some time after the key, so up to 30 seconds are allowed; the Escape
    // below is meant for the viewer and must not come before it.
    QVERIFY(QTest::qWaitFor([photo] { return photo->isVisible(); }, 30'000));
    press(Qt::Key_Escape);
    QVERIFY(photo->isHidden());
    // Escape closes the photo alone: the page behind it must not go back as well.
    QCOMPARE(m_window->page(), Page::ArticleList);
    // Read before Return leaves the list, to be compared with the basket's line later.
    const QString reference = m_window->articleList()->selected().text(ArticlePart::Reference);
    press(Qt::Key_Return);
    QCOMPARE(m_window->page(), Page::ArticleDetail);

    // The detail page: back, add, the quantity; Return in the quantity adds.
    m_window->find("detailBackButton")->setFocus(Qt::TabFocusReason);
    QCOMPARE(tabCycle(), QStringLiteral("detailBackButton addToBasketButton quantitySpinBox"));
    m_window->find("quantitySpinBox")->setFocus(Qt::TabFocusReason);
    // Up takes the quantity from 1 to 2, the number the basket's line is checked for below.
    press(Qt::Key_Up);
    press(Qt::Key_Return);
    QVERIFY(m_window->settle());
    // Adding the article closes its page and returns to the list it was opened from.
    QCOMPARE(m_window->page(), Page::ArticleList);

    // Ctrl+B: the basket, from wherever the window is; its line holds the article.
    press(Qt::Key_B, Qt::ControlModifier);
    QVERIFY(m_window->settle());
    QCOMPARE(m_window->page(), Page::Basket);
    QCOMPARE(m_window->basketList()->items().count(), 1);
    QCOMPARE(m_window->basketList()->items().item(0).text(BasketPart::Reference), reference);
    QCOMPARE(m_window->basketList()->items().item(0).text(BasketPart::QuantityText), quantityText(2));
    m_window->find("basketBackButton")->setFocus(Qt::TabFocusReason);
    // The basket's name is a menu once the account holds several baskets.
    QStringList basketOrder{"basketBackButton"};
    // The expected order follows the button's own focus policy, so the walk is checked in both
    // cases: with the button second, or without it.
    if (m_window->find("basketNameButton")->focusPolicy() & Qt::TabFocus)
        basketOrder << "basketNameButton";
    basketOrder << "quickOrderLink"
                << "orderReferenceEdit";
    // The two address controls are stops only while their row is visible, between the order's
    // reference and the lines.
    if (m_window->find("deliveryAddressRow")->isVisible())
        basketOrder << "clearAddressButton"
                    << "deliveryAddressCombo";
    basketOrder << "items"
                << "emptyBasketButton"
                << "orderButton";
    QCOMPARE(tabCycle(), basketOrder.join(u' '));

    // Return on a line changes its quantity; Delete asks whether to remove it.
    m_window->basketList()->view()->setFocus(Qt::TabFocusReason);
    m_window->basketList()->setSelectedIndex(0);
    press(Qt::Key_Return);
    QCOMPARE(m_window->page(), Page::ArticleDetail);
    press(Qt::Key_Escape);
    QVERIFY(m_window->settle());
    // Opened from a basket line, the detail page goes back to the basket, not to the article list
    // as before.
    QCOMPARE(m_window->page(), Page::Basket);
    m_window->basketList()->view()->setFocus(Qt::TabFocusReason);
    press(Qt::Key_Delete);
    // Delete by itself only asks; the line is gone once the question has been answered with Yes.
    QCOMPARE(m_window->dialogs().shown.size(), 1);
    QCOMPARE(m_window->dialogs().shown.first().text, QStringLiteral("Supprimer ITEM sélectionné ?"));
    m_window->dialogs().answer(QMessageBox::Yes);
    QCOMPARE(m_window->basketList()->items().count(), 0);

    // Ctrl+F where the page has no search: the catalogue's; Escape goes back.
    press(Qt::Key_F, Qt::ControlModifier);
    // On the article list the same keys stayed on the page, which has a search of its own.
    QCOMPARE(m_window->page(), Page::Categories);
    QCOMPARE(focused()->objectName(), QStringLiteral("catalogueSearchEdit"));
    press(Qt::Key_B, Qt::ControlModifier);
    QCOMPARE(m_window->page(), Page::Basket);
    press(Qt::Key_Escape);
    // The basket was opened from the categories this time, so Escape leads back there.
    QCOMPARE(m_window->page(), Page::Categories);
}

// Each row starts on the categories page, opens a page through its link, walks it, and comes back
// with Escape so that the next row finds its link.
void AccessibilityTest::tabWalksTheOtherPages()
{
    m_window->window().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&m_window->window()));
    m_window->continueAsGuest();
    const struct {
        const char *link;
        Page page;
        // The names as tabCycle() returns them; the first also tells where the walk starts.
        const char *order;
    } pages[] = {
        {"historyLink", Page::History, "historyBackButton pastOrderList"},
        {"boughtBeforeLink", Page::BoughtBefore, "boughtBackButton searchEdit items"},
        {"quickOrderLink", Page::QuickOrder,
         "quickOrderBackButton quickOrderEdit openFileButton checkLinesButton "
         "quickOrderResultList"},
    };
    for (const auto &shown : pages) {
        // Looked up under the categories page, because the basket page has a "quickOrderLink" too.
        m_window->find("categoriesPage")->findChild<QWidget *>(QLatin1String(shown.link))->setFocus(Qt::TabFocusReason);
        press(Qt::Key_Space);
        QVERIFY(m_window->settle());
        QCOMPARE(m_window->page(), shown.page);
        // Takes the first expected name, "historyBackButton" in the first row, and focuses that
        // control. The temporary byte array lives until the end of the statement, so the pointer
        // is valid during find().
        m_window->find(QStringList(QString::fromLatin1(shown.order).split(u' ')).first().toLatin1().constData())
            ->setFocus(Qt::TabFocusReason);
        QCOMPARE(tabCycle(), QLatin1String(shown.order));
        press(Qt::Key_Escape);
        QVERIFY(m_window->settle());
        QCOMPARE(m_window->page(), Page::Categories);
    }
}

// Supplies main() with the application object the widgets need. The class is declared in a source
// file, so its moc output is included below; without it the Q_OBJECT members would be undefined at
// link time.
QTEST_MAIN(AccessibilityTest)
#include "AccessibilityTest.moc"
