// The window without a server: its pages and how they change, its fixed texts and looks,
// and what a keyboard and a mouse can do on it.

#include "DemoWindow.h"
#include "OpenedAddresses.h"
#include "app/pages/CategoryGridSize.h"
#include "app/pages/LoginPage.h"
#include "app/widgets/ActivityIndicator.h"
#include "app/widgets/PageStack.h"
#include "app/widgets/PictureShape.h"
#include "app/widgets/RecordNavigator.h"
#include "app/widgets/RevealButton.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QVariantAnimation>

using namespace solbargo;

namespace {

// Each link gets an address of its own, so a link that opens another's address fails
// loginLinksOpenTheirAddresses. The video address holds a space and accented letters on purpose:
// it has to reach the opener unchanged.
DeploymentSettings testSettings()
{
    DeploymentSettings settings = demoSettings(unusedLoopbackPort());
    settings.webSiteUrl = QStringLiteral("https://site.test/accueil");
    settings.webSiteCaption = QStringLiteral("WWW.SITE.TEST");
    settings.contactFormUrl = QStringLiteral("https://site.test/fr/formulaire-de-contact-3");
    settings.presentationVideoUrl = QStringLiteral("https://video.test/watch?v=présentation société");
    return settings;
}

// The pages' names, in the order of Page.
const char *const PageNames[] = {"loginPage",         "categoriesPage",  "articleListPage", "searchResultsPage",
                                 "articleDetailPage", "basketPage",      "quickOrderPage",  "historyPage",
                                 "orderPreviewPage",  "boughtBeforePage"};

// What a page change looked like while it ran.
struct Watch {
    // Whether the stack said it was sliding at the moment of the look.
    bool slid = false;
    // Left edge, within the stack, of a page that is visible but not current. Above 0 it is coming
    // in from the right, below 0 from the left; it stays 0 when no such page was found.
    int incomingX = 0;
};

} // namespace

// Qt Test runs the private slots in order. A slot ending in _data fills a table, and the slot of
// the same name then runs once per row. init and cleanup surround each of those runs, so no row
// sees the page, the text or the focus left by another.
class WindowTest : public QObject {
    Q_OBJECT

public:
    // Qt Test calls initMain before it creates the QApplication, so what is set here is already in
    // place when the application object starts.
    static void initMain() { findTheBrowserPlugin(); }

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void startsOnTheLoginPage();
    void otherPagesComeAfterTheFirstPaint();
    void aSignInAskedBeforeTheFirstPaintFindsThePages();
    void windowOpensAtItsFirstSizeAndIsTitled();
    void backButtons_data();
    void backButtons();
    void slidesEndWithASignalAndNoWaiting_data();
    void slidesEndWithASignalAndNoWaiting();
    void secondSlideDuringASlideIsRefused();
    void pageShownAtOnceDuringASlideWins();
    void whatFollowsASlideRunsOnceItIsOver();
    void categoryGridFollowsTheWindowSize();
    void bannerRunsAndRestarts();
    void loginFieldsShowPromptsAndMaskThePassword();
    void revealButtonsShowTextOnlyWhileHeld();
    void returnTakesTheFocusOut();
    void loginLinksOpenTheirAddresses_data();
    void loginLinksOpenTheirAddresses();
    void tabReachesEveryControlOfTheLoginPage();
    void escapeGoesBackOnePage_data();
    void escapeGoesBackOnePage();
    void indicatorsTurnOnlyWhenEnabledAndShown();
    void quantityBoxLimits();
    void rowsKeepTheirPlaces_data();
    void rowsKeepTheirPlaces();
    void navigatorTellsWhichMove();

private:
    PageStack *pages() { return m_window->find<PageStack>("pageStack"); }
    // The number of the page is the index into PageNames, so a page added to or moved in the enum
    // needs the same change in that array.
    QWidget *pageWidget(Page page) { return m_window->find(PageNames[int(page)]); }
    // Goes through showAt, which changes the page with no slide, so a test starts from a settled
    // page.
    void showPage(Page page) { pages()->showAt(int(page)); }
    Watch observeChange();

    // Shared by all the tests, and declared before m_window so that it would be destroyed after
    // it.
    QTemporaryDir m_home;
    std::unique_ptr<DemoWindow> m_window;
};

void WindowTest::initTestCase()
{
    // A home folder of its own: no remembered login from a real session fills the fields.
    QVERIFY(m_home.isValid());
    // initTestCase runs before the first init, so the home folder is already changed when the
    // first window is built.
    useHomeFolder(m_home.path());
}

void WindowTest::init()
{
    // A new window for each test and each data row, built from the same settings.
    m_window = std::make_unique<DemoWindow>(testSettings());
}

void WindowTest::cleanup()
{
    // The old window goes here and not through the assignment in init: there the new window would
    // be built first, and two would exist for a moment.
    m_window.reset();
}

// What the page stack shows right now; called from a zero timer, that is mid-slide when a
// slide is running.
Watch WindowTest::observeChange()
{
    Watch watch;
    watch.slid = pages()->isSliding();
    // Direct children are the pages themselves. A deeper search would also find the visible
    // controls inside them and take their x for that of a page.
    for (QWidget *page : pages()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        // During a slide two pages are visible, and the current one is still the page being left,
        // so the other is the one coming in.
        if (page->isVisible() && page != pages()->currentPage())
            watch.incomingX = page->x();
    }
    return watch;
}

void WindowTest::startsOnTheLoginPage()
{
    QCOMPARE(m_window->page(), Page::Login);
    QVERIFY(m_window->find("loginPage")->isVisible());
    QVERIFY(!m_window->find("articleDetailPage")->isVisible());
    // Besides showing each page in turn, this checks that PageNames follows the enum: with two
    // names swapped, pageWidget would return a page that is not the visible one.
    for (int i = 0; i < int(std::size(PageNames)); ++i) {
        showPage(Page(i));
        QCOMPARE(m_window->page(), Page(i));
        QVERIFY(pageWidget(Page(i))->isVisible());
    }
    // isHidden tells whether the widget itself was hidden, whatever its page does. The loop has
    // ended on the last page, so isVisible would also be false for a control that is merely on
    // another page.
    QVERIFY(m_window->find("locationPin")->isHidden());
    QVERIFY(!m_window->find("basketButton")->isHidden());
}

void WindowTest::otherPagesComeAfterTheFirstPaint()
{
    // A MainWindow made directly, so that it can be looked at before it is shown: at this point
    // the login page exists and the categories page does not.
    MainWindow window(testSettings());
    QVERIFY(window.findChild<LoginPage *>());
    QVERIFY(!window.findChild<QWidget *>(QStringLiteral("categoriesPage")));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // The other pages are made while events run, so the check is repeated until they are there or
    // the time is up. The count that follows includes the login page.
    QTRY_VERIFY(window.findChild<QWidget *>(QStringLiteral("categoriesPage")));
    QCOMPARE(window.findChild<PageStack *>()->count(), int(std::size(PageNames)));
    QCOMPARE(window.currentPage(), Page::Login);
}

void WindowTest::aSignInAskedBeforeTheFirstPaintFindsThePages()
{
    const DeploymentSettings settings = testSettings();
    // Declared before the window, and so destroyed after it.
    TClientModule2 module(settings); // outlives the window, which waits for its calls
    MainWindow window(settings);
    window.setDialogs(std::make_unique<ScriptedDialogs>());
    window.setClientModule(&module);
    // The signal is emitted on a window that was not shown, and no events run before the next
    // check. The pages therefore have to be made inside the handler of the signal itself, before
    // it goes to the categories.
    emit window.findChild<LoginPage *>()->continueAsGuestRequested();
    QVERIFY(window.findChild<QWidget *>(QStringLiteral("categoriesPage")));
    QVERIFY(window.remoteCallsRunning());
}

// The expected texts are written out here, so a change of wording or of version number has to be
// made in both places. The caption of the web site link is the exception: it comes from
// testSettings.
void WindowTest::windowOpensAtItsFirstSizeAndIsTitled()
{
    MainWindow &window = m_window->window();
    QCOMPARE(window.windowTitle(), QStringLiteral("Solbargo"));
    QCOMPARE(window.size(), QSize(380, 640));
    // It may grow from there (WindowSizeTest), never shrink.
    QCOMPARE(window.minimumSize(), QSize(380, 640));
    QCOMPARE(m_window->find<QLabel>("versionLabel")->text(), QStringLiteral("V2.15"));
    QCOMPARE(m_window->find<QLabel>("webSiteLink")->text(), QStringLiteral("WWW.SITE.TEST"));
    QCOMPARE(m_window->find<QLabel>("categoryTitleLabel")->text(), QStringLiteral("Stock Articles"));
    // The three leading spaces are part of the text and are compared too.
    QCOMPARE(m_window->find<QLabel>("searchPromptLabel")->text(), QStringLiteral("   Saisir le texte à rechercher"));
    QCOMPARE(m_window->find<QLabel>("videoSurveillanceTileCaption")->text(), QStringLiteral("Vidéosurveillance"));
    QCOMPARE(m_window->find<QLineEdit>("orderReferenceEdit")->placeholderText(),
             QStringLiteral("Votre.Numéro.de.Commande"));
}

void WindowTest::backButtons_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("to");
    // Tells the slide from the change at once: both end on the same page, so the final page alone
    // would not show which of them ran.
    QTest::addColumn<bool>("slides");

    QTest::newRow("article list back slides to the categories")
        << int(Page::ArticleList) << "articleListBackButton" << int(Page::Categories) << true;
    QTest::newRow("basket back shows the categories at once")
        << int(Page::Basket) << "basketBackButton" << int(Page::Categories) << false;
    QTest::newRow("preview back shows the basket at once")
        << int(Page::OrderPreview) << "previewBackButton" << int(Page::Basket) << false;
    QTest::newRow("history back shows the categories at once")
        << int(Page::History) << "historyBackButton" << int(Page::Categories) << false;
    // The test shows this page directly, with no page having opened it, and the categories are
    // then where its back button leads.
    QTest::newRow("quick order back shows where it was opened from")
        << int(Page::QuickOrder) << "quickOrderBackButton" << int(Page::Categories) << false;
}

void WindowTest::backButtons()
{
    QFETCH(int, from);
    QFETCH(QString, button);
    QFETCH(int, to);
    QFETCH(bool, slides);
    showPage(Page(from));

    Watch watch;
    // Set before the tap, so that it fires when settle lets events run, while a slide is still
    // under way; a look taken after settle would find every slide over. With the window as its
    // context the timer dies with the window, and cannot write to watch once the test has returned
    // early.
    QTimer::singleShot(0, &m_window->window(), [&] { watch = observeChange(); });
    m_window->tap(button.toLatin1());
    QVERIFY(m_window->settle());
    // settle has waited for the slide, if there was one, so this is the page finally reached. When
    // the page changes at once, watch.slid stays false.
    QCOMPARE(int(m_window->page()), to);
    QCOMPARE(watch.slid, slides);
    if (slides)
        QVERIFY2(watch.incomingX < 0, "a move back slides in from the left");
}

void WindowTest::slidesEndWithASignalAndNoWaiting_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("target");
    // What slideTo has to return: true when a slide was started, false when the target was
    // refused.
    QTest::addColumn<bool>("done");

    // The numbers are places in PageNames: 1 is the categories, 2 the article list, 3 the search
    // results, 4 the article detail.
    QTest::newRow("forward") << 1 << 2 << true;
    QTest::newRow("back") << 3 << 2 << true;
    QTest::newRow("back to the first") << 4 << 0 << true;
    // BoughtBefore is the last page, with index 9, so the target is 10, one more than the stack
    // holds.
    QTest::newRow("past the last page") << int(Page::BoughtBefore) << int(Page::BoughtBefore) + 1 << false;
    QTest::newRow("before the first page") << 0 << -1 << false;
    // A slide to the page already shown counts as refused: nothing moves and no signal is sent.
    QTest::newRow("the page shown") << 0 << 0 << false;
}

void WindowTest::slidesEndWithASignalAndNoWaiting()
{
    QFETCH(int, start);
    QFETCH(int, target);
    QFETCH(bool, done);
    PageStack *stack = pages();
    showPage(Page(start));
    QSignalSpy finished(stack, &PageStack::slideFinished);

    Watch watch;
    // Fires during finished.wait, the first place where this test lets events run after the slide
    // has started.
    QTimer::singleShot(0, stack, [&] { watch = observeChange(); });
    QCOMPARE(stack->slideTo(target), done);
    // A refusal leaves no trace: no slide, the same page and no slideFinished, so code that waits
    // for the signal must look at the returned value first.
    if (!done) {
        QVERIFY(!stack->isSliding());
        QCOMPARE(stack->currentIndex(), start);
        QVERIFY(finished.isEmpty());
        return;
    }
    // The call returned at once: the slide runs on, the old page still current.
    QVERIFY(stack->isSliding());
    QCOMPARE(stack->currentIndex(), start);
    // Runs the events that move the slide, and gives up after five seconds instead of blocking the
    // test.
    QVERIFY(finished.wait(5'000));
    QCOMPARE(finished.size(), 1);
    // The signal carries the index of the page reached.
    QCOMPARE(finished.first().first().toInt(), target);
    QCOMPARE(stack->currentIndex(), target);
    QVERIFY(pageWidget(Page(target))->isVisible());
    // The new page has to end exactly at the corner of the stack; one step short would leave a
    // strip uncovered.
    QCOMPARE(pageWidget(Page(target))->pos(), QPoint(0, 0));
    QVERIFY(!pageWidget(Page(start))->isVisible());
    // Events ran during the slide, and the new page came from the side of its index.
    QVERIFY(watch.slid);
    // From 1 to 2 the page comes from the right, so both sides are true. From 3 to 2 it comes from
    // the left, x is below 0 and both sides are false.
    QCOMPARE(watch.incomingX > 0, target > start);
}

void WindowTest::secondSlideDuringASlideIsRefused()
{
    showPage(Page::ArticleList);
    // The first tap starts the slide to the categories, and it is still running on the next line.
    m_window->tap("articleListBackButton");
    QVERIFY(pages()->isSliding());
    // A second tap, and any other slide, while the first runs: refused.
    m_window->tap("articleListBackButton");
    // Basket is a valid page and not the current one, so the running slide is the reason for the
    // refusal. The first slide then ends where it was going.
    QVERIFY(!pages()->slideTo(int(Page::Basket)));
    QVERIFY(m_window->settle());
    QCOMPARE(m_window->page(), Page::Categories);
}

void WindowTest::pageShownAtOnceDuringASlideWins()
{
    showPage(Page::Categories);
    QSignalSpy finished(pages(), &PageStack::slideFinished);
    QVERIFY(pages()->slideTo(int(Page::ArticleList)));
    // showAt cuts the running slide short. slideFinished is expected before it returns, as nothing
    // here waits for the signal, and once only: whoever was waiting for the slide is still told.
    showPage(Page::Basket);
    QCOMPARE(finished.size(), 1);
    QCOMPARE(m_window->page(), Page::Basket);
    QVERIFY(pageWidget(Page::Basket)->isVisible());
    // Both pages of the slide that was cut short have to be hidden, the one coming in as well as
    // the one being left.
    QVERIFY(!pageWidget(Page::ArticleList)->isVisible());
    QVERIFY(!pageWidget(Page::Categories)->isVisible());
}

// What follows a slide runs when its page is current: after the slide, at once when it is
// refused, and on a stack nobody sees (where the page changes at once) too.
void WindowTest::whatFollowsASlideRunsOnceItIsOver()
{
    showPage(Page::Categories);
    QList<Page> seen;
    // Notes the current page at the time of the call, so a follow-up that ran too early would be
    // seen with Categories instead of ArticleList.
    const auto note = [&] { seen << Page(pages()->currentIndex()); };
    QVERIFY(pages()->slideTo(int(Page::ArticleList), note));
    // On a visible stack the slide has only begun when slideTo returns, so nothing has followed
    // yet.
    QVERIFY(seen.isEmpty());
    QTRY_COMPARE(seen, QList<Page>{Page::ArticleList});
    // The article list is already shown, so the slide is refused, yet the follow-up still runs,
    // and before slideTo returns: the second entry is there with no events run. A caller therefore
    // must not run it again on a false result.
    QVERIFY(!pages()->slideTo(int(Page::ArticleList), note));
    QCOMPARE(seen, (QList<Page>{Page::ArticleList, Page::ArticleList}));

    // This stack is not shown, so there is nothing to animate. slideTo changes the page within the
    // call and still returns true.
    PageStack hidden;
    hidden.addPage(new QWidget);
    hidden.addPage(new QWidget);
    hidden.showAt(0);
    int ran = 0;
    // Counts the call only if page 1 is already current, so a follow-up that ran before the change
    // would leave ran at 0.
    QVERIFY(hidden.slideTo(1, [&] { ran += hidden.currentIndex() == 1; }));
    QCOMPARE(ran, 1);
    // A slide without a follow-up must not run the earlier one again, so ran stays at 1.
    QVERIFY(hidden.slideTo(0));
    QCOMPARE(ran, 1);
}

void WindowTest::categoryGridFollowsTheWindowSize()
{
    showPage(Page::Categories);
    // The size is that of the window with its frame, as the grid is computed from the outer size
    // and not from the inside of the window.
    const QRect outer = m_window->window().frameGeometry();
    const QSizeF expected = categoryGridSize(outer.width(), outer.height(), 130, 32);
    QWidget *grid = m_window->find("categoryGrid");
    // A widget has a whole number of pixels, so the computed size has to be whole as well for the
    // two to be equal.
    QCOMPARE(QSizeF(grid->size()), expected);
    QCOMPARE(grid->y(), 130);
    // The nine tiles share the grid in three rows of three.
    QWidget *first = m_window->find("networkCableTile");
    QWidget *last = m_window->find("othersTile");
    // right() is x plus width less 1, so tiles that touch still pass: a tile at 0 that is 100 wide
    // has its right edge at 99, below the 100 where its neighbour starts. The check is repeated
    // because the layout may place the tiles only once events run.
    QTRY_VERIFY(first->geometry().right() < m_window->find("fibreOpticsTile")->x());
    QVERIFY(first->geometry().bottom() < m_window->find("audiovisualTile")->y());
    QCOMPARE(first->size(), last->size());
}

void WindowTest::bannerRunsAndRestarts()
{
    auto *animation = m_window->find<QVariantAnimation>("bannerAnimation");
    QCOMPARE(animation->state(), QAbstractAnimation::Running);
    // From 1085 down to -185 is a way of 1270, covered in 10 seconds, about 127 a second. A loop
    // count of -1 makes it start again until it is stopped.
    QCOMPARE(animation->startValue().toDouble(), 1085.0);
    QCOMPARE(animation->endValue().toDouble(), -185.0);
    QCOMPARE(animation->duration(), 10'000);
    QCOMPARE(animation->loopCount(), -1);
    // It moves to the left.
    auto *banner = m_window->find<PictureShape>("scrollingBanner");
    // Waits until the animation has really advanced before taking x. The second reading then falls
    // well before the end of the 10 seconds, where the banner jumps back to the right and x would
    // grow.
    QTRY_VERIFY(animation->currentTime() > 0);
    const int x = banner->x();
    QTRY_VERIFY(banner->x() < x);
}

void WindowTest::loginFieldsShowPromptsAndMaskThePassword()
{
    auto *login = m_window->find<QLineEdit>("loginEdit");
    auto *password = m_window->find<QLineEdit>("passwordEdit");
    // Both fields are empty because the home folder is a new one, with no login remembered in it.
    QVERIFY(login->text().isEmpty());
    QVERIFY(password->text().isEmpty());
    QCOMPARE(login->placeholderText(), QStringLiteral("Login"));
    QCOMPARE(password->placeholderText(), QStringLiteral("Mot de passe"));
    QCOMPARE(login->echoMode(), QLineEdit::Normal);
    QCOMPARE(password->echoMode(), QLineEdit::Password);

    QTest::keyClicks(login, QStringLiteral("dupont"));
    QTest::keyClicks(password, QStringLiteral("s3cret"));
    QCOMPARE(login->displayText(), QStringLiteral("dupont"));
    // text() still gives the password as typed, for the sign-in to use; only displayText() is
    // masked, with one sign per letter, six for "s3cret".
    QCOMPARE(password->text(), QStringLiteral("s3cret"));
    QVERIFY(!password->displayText().contains(u"s3cret"));
    QCOMPARE(password->displayText().size(), 6);
}

void WindowTest::revealButtonsShowTextOnlyWhileHeld()
{
    // The buttons differ in width, so each case carries its own size.
    const struct {
        const char *edit;
        const char *button;
        QSize size;
    } cases[] = {{"passwordEdit", "passwordRevealButton", {9, 26}}, {"loginEdit", "loginRevealButton", {28, 26}}};
    for (const auto &c : cases) {
        auto *edit = m_window->find<QLineEdit>(c.edit);
        auto *button = m_window->find<RevealButton>(c.button);
        // The button is a child of its field and lies inside it, so it moves and hides along with
        // it.
        QCOMPARE(button->parentWidget(), edit);
        QCOMPARE(button->size(), c.size);
        QTest::keyClicks(edit, QStringLiteral("abc"));
        // A press without a release: the button stays held while the next two checks look at the
        // field.
        QTest::mousePress(button, Qt::LeftButton);
        QCOMPARE(edit->echoMode(), QLineEdit::Normal);
        QCOMPARE(edit->displayText(), QStringLiteral("abc"));
        QTest::mouseRelease(button, Qt::LeftButton);
        // The release sets the mode to Password and does not restore an earlier one: the login
        // field, which starts as Normal, is masked as well after its button has been used.
        QCOMPARE(edit->echoMode(), QLineEdit::Password);
        QVERIFY(edit->displayText() != QStringLiteral("abc"));
    }
}

void WindowTest::returnTakesTheFocusOut()
{
    // A field gets the keyboard focus only in the active window. The activation may arrive later,
    // hence the repeated check after setFocus.
    m_window->window().activateWindow();
    const struct {
        Page page;
        const char *field;
    } fields[] = {
        {Page::Login, "loginEdit"}, {Page::Basket, "orderReferenceEdit"}, {Page::OrderPreview, "senderEmailEdit"}};
    for (const auto &f : fields) {
        showPage(f.page);
        QWidget *field = m_window->find(f.field);
        field->setFocus();
        QTRY_VERIFY(field->hasFocus());
        // The key is handled within this call, so the focus has to be gone on the next line, with
        // no waiting.
        QTest::keyClick(field, Qt::Key_Return);
        QVERIFY2(!field->hasFocus(), f.field);
    }
}

void WindowTest::loginLinksOpenTheirAddresses_data()
{
    QTest::addColumn<QString>("link");
    QTest::addColumn<QString>("address");
    // Qt Test fills the rows before init runs, when there is no window to ask, so the addresses
    // are taken from a second copy of the same settings.
    const DeploymentSettings settings = testSettings();
    QTest::newRow("who we are") << "aboutUsLink" << settings.presentationVideoUrl;
    QTest::newRow("web site caption") << "webSiteLink" << settings.webSiteUrl;
    QTest::newRow("become a customer") << "becomeCustomerLink" << settings.contactFormUrl;
}

void WindowTest::loginLinksOpenTheirAddresses()
{
    QFETCH(QString, link);
    QFETCH(QString, address);
    // Has to exist before the first tap, so that the address opened by it is collected.
    OpenedAddresses opened;
    m_window->tap(link.toLatin1());
    // The keyboard too: Tab to the link, then Space.
    m_window->find(link.toLatin1())->setFocus();
    QTest::keyClick(m_window->find(link.toLatin1()), Qt::Key_Space);
    // One address for the mouse and one for the keyboard, both the same. The login page stays, and
    // no dialog is shown.
    QCOMPARE(opened.wait(2), (QStringList{address, address}));
    QCOMPARE(m_window->page(), Page::Login);
    QVERIFY(m_window->dialogs().shown.isEmpty());
}

void WindowTest::tabReachesEveryControlOfTheLoginPage()
{
    MainWindow &window = m_window->window();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    // A known starting point: the expected list begins with this link.
    m_window->find("aboutUsLink")->setFocus();
    QStringList reached;
    // Nine controls and ten steps: the tenth has to find the first link again, which shows that
    // Tab goes round and does not stop on the last control.
    for (int i = 0; i < 10; ++i) {
        // Asks the application which widget has the focus, so a control that keeps Tab for itself
        // would appear twice in the list.
        QWidget *focused = QApplication::focusWidget();
        QVERIFY(focused);
        reached << focused->objectName();
        QTest::keyClick(focused, Qt::Key_Tab);
    }
    QCOMPARE(reached,
             (QStringList{"aboutUsLink", "loginEdit", "loginRevealButton", "passwordEdit", "passwordRevealButton",
                          "signInButton", "becomeCustomerLink", "guestLink", "webSiteLink", "aboutUsLink"}));
    // Where the keyboard is shows: the focused link is drawn with a frame.
    QWidget *link = m_window->find("guestLink");
    link->setFocus();
    QTRY_VERIFY(link->hasFocus());
    // Taken while the link has the focus, and compared with a second picture after the focus has
    // moved to the login field. With no frame drawn the two would be the same.
    const QImage focused = link->grab().toImage();
    m_window->find("loginEdit")->setFocus();
    QTRY_VERIFY(!link->hasFocus());
    QVERIFY(link->grab().toImage() != focused);
}

// Where both columns hold the same page, Escape has to do nothing. The article detail goes back
// one step, to the article list, and not straight to the categories.
void WindowTest::escapeGoesBackOnePage_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::newRow("login stays") << int(Page::Login) << int(Page::Login);
    QTest::newRow("categories stay") << int(Page::Categories) << int(Page::Categories);
    QTest::newRow("article list") << int(Page::ArticleList) << int(Page::Categories);
    QTest::newRow("article detail") << int(Page::ArticleDetail) << int(Page::ArticleList);
    QTest::newRow("basket") << int(Page::Basket) << int(Page::Categories);
    QTest::newRow("history") << int(Page::History) << int(Page::Categories);
    QTest::newRow("quick order") << int(Page::QuickOrder) << int(Page::Categories);
    QTest::newRow("order preview") << int(Page::OrderPreview) << int(Page::Basket);
}

void WindowTest::escapeGoesBackOnePage()
{
    QFETCH(int, from);
    QFETCH(int, to);
    showPage(Page(from));
    // Sent to the window itself and not to a field, so it works wherever the focus is.
    QTest::keyClick(&m_window->window(), Qt::Key_Escape);
    QVERIFY(m_window->settle());
    QCOMPARE(int(m_window->page()), to);
}

// An indicator turns only when it is enabled and can really be seen, so that no animation runs for
// a page nobody is looking at.
void WindowTest::indicatorsTurnOnlyWhenEnabledAndShown()
{
    auto *login = m_window->find<ActivityIndicator>("loginActivityIndicator");
    auto *list = m_window->find<ActivityIndicator>("articleListBusyIndicator");
    QVERIFY(login->isTurning());
    QVERIFY(list->isHidden());
    QVERIFY(!list->isTurning());

    showPage(Page::ArticleList);
    // The login indicator was neither disabled nor hidden itself: leaving its page is enough to
    // stop it.
    QVERIFY(!login->isTurning());
    list->setEnabled(true);
    list->setVisible(true);
    QVERIFY(list->isTurning());
    // Still visible, but disabled: one of the two conditions is no longer met, and it stops.
    list->setEnabled(false);
    QVERIFY(!list->isTurning());
}

void WindowTest::quantityBoxLimits()
{
    auto *quantity = m_window->find<QSpinBox>("quantitySpinBox");
    QCOMPARE(quantity->value(), 1);
    // With a minimum of 1 the box cannot give a line of zero articles.
    QCOMPARE(quantity->minimum(), 1);
    // The most a line may order, as the refusal of a quantity says: "de 1 à 9999".
    QCOMPARE(quantity->maximum(), 9999);
    QCOMPARE(quantity->singleStep(), 1);
    QCOMPARE(m_window->find<QLabel>("quantityCaptionLabel")->text(), QStringLiteral("Quantité"));
}

// Places are relative to the parent of each control. The widths add up: the reference field ends
// at 141 + 236 = 377, which leaves 3 of the window's 380. The address row has no gaps, as 130 + 32
// = 162 is where the list starts, and the button, 32 high at 9, shares its middle, 25, with the
// list, 44 high at 3.
void WindowTest::rowsKeepTheirPlaces_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QRect>("geometry");
    QTest::newRow("reference caption") << "orderReferenceLabel" << QRect(5, 3, 130, 44);
    QTest::newRow("reference field, margins 3") << "orderReferenceEdit" << QRect(141, 3, 236, 44);
    QTest::newRow("address caption") << "deliveryAddressLabel" << QRect(0, 3, 130, 44);
    QTest::newRow("address clear button") << "clearAddressButton" << QRect(130, 9, 32, 32);
    QTest::newRow("address list") << "deliveryAddressCombo" << QRect(162, 3, 208, 44);
    QTest::newRow("sender caption") << "senderLabel" << QRect(0, 3, 130, 44);
    QTest::newRow("sender field") << "senderEmailEdit" << QRect(133, 3, 244, 44);
}

void WindowTest::rowsKeepTheirPlaces()
{
    QFETCH(QString, control);
    QFETCH(QRect, geometry);
    // No page is shown first, so these places have to hold even while the basket and the preview
    // are not on view.
    QCOMPARE(m_window->find(control.toLatin1())->geometry(), geometry);
    // Captions stay on one line.
    if (auto *label = qobject_cast<QLabel *>(m_window->find(control.toLatin1())))
        QVERIFY(!label->wordWrap());
}

void WindowTest::navigatorTellsWhichMove()
{
    // The navigator has to be on the page in view for its buttons to be tapped.
    showPage(Page::ArticleList);
    auto *navigator = m_window->find<RecordNavigator>("recordNavigator");
    QSignalSpy moves(navigator, &RecordNavigator::moveRequested);
    // Tapped in an order unlike the usual first to last, so that buttons joined to the wrong move
    // cannot pass by chance. The list expected below follows this order.
    for (const char *name : {"lastButton", "firstButton", "nextButton", "priorButton"})
        m_window->tap(navigator->findChild<QToolButton *>(QLatin1String(name)));
    QList<RecordNavigator::Move> kinds;
    // Each entry of the spy holds the arguments of one signal, the first being the move. as_const
    // keeps the loop from detaching the list.
    for (const QList<QVariant> &move : std::as_const(moves))
        kinds << move.first().value<RecordNavigator::Move>();
    QCOMPARE(kinds, (QList<RecordNavigator::Move>{RecordNavigator::Move::Last, RecordNavigator::Move::First,
                                                  RecordNavigator::Move::Next, RecordNavigator::Move::Prior}));
    QCOMPARE(navigator->findChildren<QToolButton *>().size(), 4);
}

// Makes the main function, with a QApplication. The moc file is included after it because a class
// with Q_OBJECT declared in a .cpp has its generated code compiled together with it.
QTEST_MAIN(WindowTest)
#include "WindowTest.moc"
