/*
 * Drives the whole main window as a user would, with clicks and keys, and checks pages, slides,
 * lists, login fields, links and error reports. A new window with scripted dialogs is built before
 * each test and dropped after it, so no test sees the page or texts left by another. Controls are
 * mostly looked up by object name, which makes those names part of what is tested. A slide runs
 * events inside the call that starts it, so the tests look at it from a zero timer set beforehand.
 * That timer's findings are kept in local variables and checked once the call has returned.
 */
#include "CategoryGridSize.h"
#include "ScriptedDialogs.h"
#include "TFormMain.h"
#include "UrlCatcher.h"
#include "RestErrors.h"
#include "TDSRestConnection.h"
#include "list/ItemListView.h"
#include "widgets/ActivityIndicator.h"
#include "widgets/ImageView.h"
#include "widgets/PasswordEditButton.h"
#include "widgets/PictureShape.h"
#include "widgets/RecordNavigator.h"
#include "widgets/TabControl.h"

#include <QDesktopServices>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <QVariantAnimation>
#include <QWebEngineView>

#include <stdexcept>

using namespace solbargo;

namespace {

// Fixed values that the tests compare with what the window shows or opens. The video address holds
// a space and accented letters, so the link test also covers an address that is not plain ASCII.
DeploymentSettings testSettings()
{
    DeploymentSettings settings;
    settings.webSiteUrl = QStringLiteral("https://site.test/accueil");
    settings.webSiteCaption = QStringLiteral("WWW.SITE.TEST");
    settings.contactFormUrl = QStringLiteral("https://site.test/fr/formulaire-de-contact-3");
    settings.presentationVideoUrl = QStringLiteral("https://video.test/watch?v=présentation société");
    return settings;
}

// What a page change looked like while it ran.
struct Watch {
    // Stays false when the timer saw no slide, and also when it never fired before the check.
    bool slid = false;
    // Left edge of the second visible page: above 0 when it comes from the right, below 0 from the
    // left, 0 when there was no such page.
    int incomingX = 0;
};

} // namespace

class FormMainTest : public QObject {
    Q_OBJECT

public:
    // QTEST_MAIN calls this before it creates the application object, which is the latest moment
    // this attribute may be set. Qt WebEngine, used by the mail page, needs the shared contexts.
    static void initMain() { QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts); }

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void startsOnTheLoginPage();
    void windowIsFixedAndTitled();
    void navigationHandlers_data();
    void navigationHandlers();
    void slidingOperations_data();
    void slidingOperations();
    void secondTapDuringASlideIsRefused();
    void pageShownAtOnceDuringASlideWins();
    void categoryGridFollowsTheWindowSize();
    void bannerRunsAndRestarts();
    void tapOnAnItemObjectReportsItsName_data();
    void tapOnAnItemObjectReportsItsName();
    void listItemsShareThePictures();
    void loginFieldsShowPromptsAndMaskThePassword();
    void revealButtonsShowTextOnlyWhileHeld();
    void returnTakesTheFocusOut();
    void loginLinksOpenTheirAddresses_data();
    void loginLinksOpenTheirAddresses();
    void handlerErrorsAreShownAndTheWindowCarriesOn();
    void indicatorsTurnOnlyWhenEnabledAndShown();
    void quantityBoxLimits();
    void navigatorTellsWhichButton();
    void restErrorGoesThroughTheDialogs();
    void mailPreviewShowsHtmlFromText();

private:
    template <typename T>
    T *control(const char *name)
    {
        // The search goes through all descendants and matches both the name and the type T. A miss
        // ends the whole run through qFatal, so callers use the result without a null check.
        T *found = m_form->findChild<T *>(QLatin1String(name));
        if (!found)
            qFatal("no control named %s", name);
        return found;
    }
    // Must be called while events run inside a page change; called afterwards it reports no slide.
    Watch observeChange();
    // Returns only after the click's handler has finished, so a tap that starts a slide comes back
    // when the slide is over.
    void tap(QWidget *widget) { QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center()); }

    // Declared before the form, so it is destroyed after it: the folder outlives the last window.
    QTemporaryDir m_home;
    std::unique_ptr<TFormMain> m_form;
    // Not owned: the object is handed to the form in init(), and this pointer is stale from
    // cleanup() until the next init().
    ScriptedDialogs *m_dialogs = nullptr;
};

void FormMainTest::initTestCase()
{
    // A home folder of its own: no remembered login from a real session fills the fields.
    QVERIFY(m_home.isValid());
    // Runs once before the first init(), so HOME already points to the empty folder when the first
    // form is built.
    qputenv("HOME", m_home.path().toLocal8Bit());
}

void FormMainTest::init()
{
    // init() also runs before each data row, so the rows of a data-driven test do not share a
    // window either.
    m_form = std::make_unique<TFormMain>(testSettings());
    auto dialogs = std::make_unique<ScriptedDialogs>();
    // The plain pointer is taken before the move below, after which the local unique_ptr is empty.
    m_dialogs = dialogs.get();
    m_form->setDialogs(std::move(dialogs));
    m_form->show();
    // The tests rely on isVisible(), on mouse clicks and on laid-out sizes, which need a window
    // that is really on show.
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
}

void FormMainTest::cleanup()
{
    m_form.reset();
}

// What the page stack shows right now; called from a zero timer, that is mid-slide when a
// slide is running.
Watch FormMainTest::observeChange()
{
    Watch watch;
    TabControl *tabs = m_form->TabControl1;
    // Read before the pages, in the same call, so both values describe the same moment of the
    // slide.
    watch.slid = tabs->isSliding();
    // Direct children only: the visible controls inside a page would otherwise be taken for pages
    // and give their own x.
    for (QWidget *page : tabs->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        // During a slide two pages are visible, and the active one is still the page being left.
        // The other visible page is therefore the one coming in.
        if (page->isVisible() && page != tabs->activeTab())
            watch.incomingX = page->x();
    }
    return watch;
}

void FormMainTest::startsOnTheLoginPage()
{
    TabControl *tabs = control<TabControl>("TabControl1");
    QCOMPARE(tabs->tabIndex(), 0);
    QCOMPARE(tabs->activeTab(), control<QWidget>("TabItem1"));
    QVERIFY(control<QWidget>("TabItem1")->isVisible());
    QVERIFY(!control<QWidget>("TabItem4")->isVisible());
    // The tab order differs from the numbers in the names: TabItem3 has index 1 and TabItem2 index
    // 2. The page indexes used in the other tests follow this order.
    const char *order[] = {"TabItem1", "TabItem3", "TabItem2", "TabItem4", "TabItem5", "TabItem6"};
    for (int i = 0; i < 6; ++i) {
        tabs->SetActiveTab(control<QWidget>(order[i]));
        QCOMPARE(tabs->tabIndex(), i);
    }
    // The loop has left TabItem6 in front, so isVisible() would be false for controls on other
    // pages. isHidden() tells whether the control itself was hidden, whatever page is showing.
    QVERIFY(control<PictureShape>("Circle3")->isHidden());
    QVERIFY(!control<PictureShape>("Circle9")->isHidden());
    // Read after the six page changes above, which must leave it at 0.
    QCOMPARE(m_form->PrevTabIndex, 0);
}

void FormMainTest::windowIsFixedAndTitled()
{
    QCOMPARE(m_form->windowTitle(), QStringLiteral("Solbargo"));
    QCOMPARE(m_form->size(), QSize(380, 640));
    // Equal minimum and maximum sizes are what keep the user from resizing the window.
    QCOMPARE(m_form->minimumSize(), m_form->maximumSize());
    QVERIFY(!(m_form->windowFlags() & Qt::WindowMaximizeButtonHint));
    QCOMPARE(control<QLabel>("Label1")->text(), QStringLiteral("V2.15"));
    QCOMPARE(control<QLabel>("Label3")->text(), QStringLiteral("WWW.SITE.TEST"));
    QCOMPARE(control<QLabel>("Label19")->text(), QStringLiteral("Stock Articles"));
    QCOMPARE(control<QLabel>("Label4")->text(), QStringLiteral("   Saisir le texte à rechercher"));
    QCOMPARE(control<QLabel>("Text10")->text(), QStringLiteral("Vidéosurveillance"));
    QCOMPARE(control<QLineEdit>("RefCommande")->placeholderText(), QStringLiteral("Votre.Numéro.de.Commande"));
}

void FormMainTest::navigationHandlers_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("button");
    // Index in tab order, so 1 is TabItem3 and 4 is TabItem5.
    QTest::addColumn<int>("to");
    QTest::addColumn<bool>("slides");

    QTest::newRow("article list back slides to the categories") << "TabItem2" << "Button3" << 1 << true;
    QTest::newRow("basket back shows the categories at once") << "TabItem5" << "Button5" << 1 << false;
    QTest::newRow("mail back shows the basket at once") << "TabItem6" << "Button6" << 4 << false;
}

void FormMainTest::navigationHandlers()
{
    QFETCH(QString, from);
    QFETCH(QString, button);
    QFETCH(int, to);
    QFETCH(bool, slides);
    // Shows the starting page without a slide, so that a slide seen later can only come from the
    // button.
    m_form->TabControl1->SetActiveTab(control<QWidget>(from.toLatin1()));

    auto *pressed = control<QToolButton>(button.toLatin1());
    Watch watch;
    // The timer fires at the first chance events get to run. With a slide that is inside the tap;
    // without one it comes later or not at all, and watch keeps its defaults. Having the form as
    // context cancels the call if the form is destroyed first.
    QTimer::singleShot(0, m_form.get(), [&] { watch = observeChange(); });
    tap(pressed);
    // The tap returns once the page has changed.
    QCOMPARE(m_form->TabControl1->tabIndex(), to);
    QTRY_VERIFY(!m_form->TabControl1->isSliding());
    // For the two buttons that change the page at once, slid must have stayed false.
    QCOMPARE(watch.slid, slides);
    if (slides)
        QVERIFY2(watch.incomingX < 0, "a move back slides in from the left");
}

void FormMainTest::slidingOperations_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<QString>("operation");
    QTest::addColumn<bool>("done");
    QTest::addColumn<int>("end");

    QTest::newRow("next") << 1 << "Next" << true << 2;
    QTest::newRow("previous") << 3 << "Previous" << true << 2;
    // From page 4 straight to page 0: First() is a single move, not a walk through the pages
    // between.
    QTest::newRow("first") << 4 << "First" << true << 0;
    // At either end the call returns false and the page stays: there is no wrapping from 5 to 0 or
    // from 0 to 5.
    QTest::newRow("next on the last page") << 5 << "Next" << false << 5;
    QTest::newRow("previous on the first page") << 0 << "Previous" << false << 0;
    QTest::newRow("first on the first page") << 0 << "First" << false << 0;
}

void FormMainTest::slidingOperations()
{
    QFETCH(int, start);
    QFETCH(QString, operation);
    QFETCH(bool, done);
    QFETCH(int, end);
    TabControl *tabs = m_form->TabControl1;
    // Same order as the tab indexes, so pages[i] is the page whose tabIndex() is i.
    const QList<QWidget *> pages = {m_form->TabItem1, m_form->TabItem3, m_form->TabItem2,
                                    m_form->TabItem4, m_form->TabItem5, m_form->TabItem6};
    tabs->SetActiveTab(pages[start]);

    Watch watch;
    // Set before the operation, because the call below does not return until its slide is over.
    QTimer::singleShot(0, m_form.get(), [&] { watch = observeChange(); });
    bool result = false;
    if (operation == u"Next")
        result = tabs->Next();
    else if (operation == u"Previous")
        result = tabs->Previous();
    else
        result = tabs->First();

    QCOMPARE(result, done);
    QCOMPARE(tabs->tabIndex(), end);
    QVERIFY(pages[end]->isVisible());
    // The page must come to rest exactly in place, with no offset left from the slide.
    QCOMPARE(pages[end]->pos(), QPoint(0, 0));
    QTRY_VERIFY(!tabs->isSliding());
    // A refused call has start equal to end and runs no slide, so these checks would fail for it.
    if (done) {
        // Events ran during the slide, and the new page came from the side of its index.
        QVERIFY(watch.slid);
        // Compares two truths: for 1 to 2 the page comes from the right and both are true; for 3
        // to 2 it comes from the left and both are false.
        QCOMPARE(watch.incomingX > 0, end > start);
        QVERIFY(!pages[start]->isVisible());
    }
}

void FormMainTest::secondTapDuringASlideIsRefused()
{
    m_form->TabControl1->SetActiveTab(m_form->TabItem2);
    auto *back = control<QToolButton>("Button3");
    // Results are kept in flags because a failing QVERIFY inside the lambda would leave only the
    // lambda, not the test.
    bool secondTapSawSlide = false;
    bool laterCallsRefused = false;
    QTimer::singleShot(0, m_form.get(), [&] {
        secondTapSawSlide = m_form->TabControl1->isSliding();
        // This tap runs inside the first one, from the events its slide lets through.
        tap(back);
        // Still sliding: the second tap returned at once, and any other slide is refused too.
        laterCallsRefused = m_form->TabControl1->isSliding() && !m_form->TabControl1->Previous()
            && !m_form->TabControl1->Next() && !m_form->TabControl1->First();
    });
    tap(back);
    QTRY_VERIFY(!m_form->TabControl1->isSliding());
    QVERIFY(secondTapSawSlide);
    QVERIFY(laterCallsRefused);
    // One page back from TabItem2, from 2 to 1, although the button was tapped twice.
    QCOMPARE(m_form->TabControl1->tabIndex(), 1);
}

void FormMainTest::pageShownAtOnceDuringASlideWins()
{
    TabControl *tabs = m_form->TabControl1;
    tabs->SetActiveTab(m_form->TabItem3);
    // Fires while Next() is sliding from page 1 towards page 2, and asks for page 4 directly.
    QTimer::singleShot(0, m_form.get(), [&] { tabs->SetActiveTab(m_form->TabItem5); });
    // Next() still returns true although its own target is not the page shown in the end.
    QVERIFY(tabs->Next());
    QCOMPARE(tabs->tabIndex(), 4);
    QVERIFY(m_form->TabItem5->isVisible());
    // The page that was sliding in must be hidden as well as the one it was leaving, or it would
    // stay on top of or beside the page asked for.
    QVERIFY(!m_form->TabItem2->isVisible());
    QVERIFY(!m_form->TabItem3->isVisible());
}

void FormMainTest::categoryGridFollowsTheWindowSize()
{
    m_form->TabControl1->SetActiveTab(m_form->TabItem3);
    // The outer size, window frame included, is what the grid is computed from, not the size of
    // the client area.
    const QRect outer = m_form->frameGeometry();
    const QSizeF expected = categoryGridSize(outer.width(), outer.height(), 130, 32);
    auto *grid = control<QWidget>("GridPanelLayout1");
    // Compared as QSizeF, so a fraction in the computed size would show up instead of being
    // rounded away.
    QCOMPARE(QSizeF(grid->size()), expected);
    QCOMPARE(grid->y(), 130);
    // The nine tiles share the grid in three rows of three.
    auto *first = control<QWidget>("Panel1");
    auto *last = control<QWidget>("Panel10");
    // Retried because the tiles may be laid out only after the page is shown. QRect::right() is
    // the last pixel inside, so tiles that touch still pass this strict comparison.
    QTRY_VERIFY(first->geometry().right() < control<QWidget>("Panel2")->x());
    QVERIFY(first->geometry().bottom() < control<QWidget>("Panel8")->y());
    QCOMPARE(first->size(), last->size());
}

void FormMainTest::bannerRunsAndRestarts()
{
    auto *animation = control<QVariantAnimation>("FloatAnimation1");
    QCOMPARE(animation->state(), QAbstractAnimation::Running);
    QCOMPARE(animation->startValue().toDouble(), 1085.0);
    QCOMPARE(animation->endValue().toDouble(), -185.0);
    QCOMPARE(animation->duration(), 10'000);
    // In Qt a loop count of -1 means that the animation repeats without end.
    QCOMPARE(animation->loopCount(), -1);

    m_form->restartBanner();
    QCOMPARE(animation->state(), QAbstractAnimation::Running);
    // Restarting takes the start from the window's current outer width, one pixel past its right
    // edge, in place of the fixed 1085.
    QCOMPARE(animation->startValue().toDouble(), double(m_form->frameGeometry().width() + 1));
    QCOMPARE(animation->endValue().toDouble(), -380.0);
    // Shows that the run began again: its time is still in the first 5 of the 10 seconds.
    QVERIFY(animation->currentTime() < animation->duration() / 2);
    auto *banner = control<PictureShape>("Rectangle2");
    // The values must really move the picture: it starts beyond the right edge and has to come
    // into the window.
    QTRY_VERIFY(banner->x() < m_form->width());
}

void FormMainTest::tapOnAnItemObjectReportsItsName_data()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<int>("item");
    // Relative to the item's upper left corner. The expected object is an empty name where nothing
    // is hit.
    QTest::addColumn<QPoint>("pos");
    QTest::addColumn<QString>("object");

    QTest::newRow("photo icon") << "ListView1" << 1 << QPoint(50, 70) << "Image7";
    QTest::newRow("sheet icon") << "ListView1" << 2 << QPoint(295, 70) << "Image8";
    QTest::newRow("basket icon") << "ListView1" << 0 << QPoint(234, 74) << "Image11";
    QTest::newRow("designation only selects") << "ListView1" << 2 << QPoint(200, 20) << "Text1";
    QTest::newRow("empty place only selects") << "ListView1" << 1 << QPoint(366, 100) << "";
    QTest::newRow("delete icon") << "ListPanier" << 1 << QPoint(300, 40) << "Image6";
    QTest::newRow("quantity icon") << "ListPanier" << 2 << QPoint(20, 68) << "Image7";
    // A hidden text takes no taps: the place counts as empty, though the click still selects the
    // item.
    QTest::newRow("hidden stock text") << "ListPanier" << 0 << QPoint(336, 70) << "";
}

void FormMainTest::tapOnAnItemObjectReportsItsName()
{
    QFETCH(QString, list);
    QFETCH(int, item);
    QFETCH(QPoint, pos);
    QFETCH(QString, object);
    const bool articles = list == u"ListView1";
    m_form->TabControl1->SetActiveTab(articles ? m_form->TabItem2 : m_form->TabItem5);
    auto *view = control<ItemListView>(list.toLatin1());
    if (articles)
        control<ImageView>("Image1")->hide(); // the empty photo viewer covers the list until a refresh
    // The view learns of the new rows at endUpdate(), so visualRect() may be asked only after it.
    view->beginUpdate();
    for (int i = 0; i < 5; ++i) {
        ListItem added = view->items().add();
        added.setText(u"Text1", QStringLiteral("Article %1").arg(i));
        added.setText(u"Text2", QStringLiteral("REF-%1").arg(i));
    }
    view->endUpdate();

    QSignalSpy taps(view, &ItemListView::itemClickEx);
    QListView *items = view->view();
    // visualRect() gives viewport coordinates, which is why the click below goes to the viewport
    // and not to the list widget.
    const QPoint at = items->visualRect(view->items().index(item)).topLeft() + pos;
    QTest::mouseClick(items->viewport(), Qt::LeftButton, {}, at);

    QCOMPARE(taps.count(), 1);
    QCOMPARE(taps.first().at(0).toInt(), item);
    QCOMPARE(taps.first().at(1).toPointF(), QPointF(pos));
    QCOMPARE(taps.first().at(2).toString(), object);
    // Selection does not depend on the object hit: even a tap on an empty place selects the item.
    QCOMPARE(view->selectedIndex(), item);
}

void FormMainTest::listItemsShareThePictures()
{
    auto *list = control<ItemListView>("ListView1");
    // Bound by reference on purpose: a QPixmap copied here would have another address, and the
    // address comparisons below would fail.
    const QPixmap &camera = control<ImageView>("ImageRAD")->picture();
    const QPixmap &basket = control<PictureShape>("Circle9")->picture();
    for (int i = 0; i < 3; ++i) {
        ListItem added = list->items().add();
        added.setPicture(u"Image7", &camera);
        added.setPicture(u"Image11", &basket);
    }
    // Addresses are compared, not images. An item holds only a pointer, so the control that owns
    // the picture has to live as long as the items showing it.
    QCOMPARE(list->items().item(2).picture(u"Image7"), &camera);
    QCOMPARE(list->items().item(0).picture(u"Image11"), &basket);
    // These controls serve only to hold pictures: they are hidden children of the list and so live
    // as long as it does.
    for (const char *holder : {"ImageRAD", "ImagePDF", "ImageNOPH"}) {
        QVERIFY(control<ImageView>(holder)->isHidden());
        QVERIFY(!control<ImageView>(holder)->picture().isNull());
        QCOMPARE(control<ImageView>(holder)->parentWidget(), list);
    }
    QVERIFY(control<ImageView>("Image3")->isHidden());
    QCOMPARE(control<ImageView>("Image3")->parentWidget(), control<QWidget>("ListPanier"));
}

void FormMainTest::loginFieldsShowPromptsAndMaskThePassword()
{
    auto *login = control<QLineEdit>("Edit1");
    auto *password = control<QLineEdit>("edtPassword");
    // Empty only because HOME is a fresh folder with no remembered login.
    QVERIFY(login->text().isEmpty());
    QVERIFY(password->text().isEmpty());
    QCOMPARE(login->placeholderText(), QStringLiteral("Login"));
    QCOMPARE(password->placeholderText(), QStringLiteral("Mot de passe"));
    QCOMPARE(login->echoMode(), QLineEdit::Normal);
    QCOMPARE(password->echoMode(), QLineEdit::Password);

    QTest::keyClicks(login, QStringLiteral("dupont"));
    QTest::keyClicks(password, QStringLiteral("s3cret"));
    QCOMPARE(login->displayText(), QStringLiteral("dupont"));
    QCOMPARE(password->text(), QStringLiteral("s3cret"));
    QVERIFY(!password->displayText().contains(u"s3cret"));
    // One mask character for each of the six characters of the password.
    QCOMPARE(password->displayText().size(), 6);
}

void FormMainTest::revealButtonsShowTextOnlyWhileHeld()
{
    const struct {
        const char *edit;
        const char *button;
        QSize size;
    } cases[] = {{"edtPassword", "PasswordEditButton1", {9, 26}}, {"Edit1", "PasswordEditButton2", {28, 26}}};
    for (const auto &c : cases) {
        auto *edit = control<QLineEdit>(c.edit);
        auto *button = control<PasswordEditButton>(c.button);
        // The button lies inside its field as a child widget, so it moves and hides with it.
        QCOMPARE(button->parentWidget(), edit);
        QCOMPARE(button->size(), c.size);
        QTest::keyClicks(edit, QStringLiteral("abc"));
        QTest::mousePress(button, Qt::LeftButton);
        QCOMPARE(edit->echoMode(), QLineEdit::Normal);
        QCOMPARE(edit->displayText(), QStringLiteral("abc"));
        QTest::mouseRelease(button, Qt::LeftButton);
        // Letting go masks the field whatever its mode was before: Edit1 starts in Normal mode,
        // yet ends in Password mode.
        QCOMPARE(edit->echoMode(), QLineEdit::Password);
        QVERIFY(edit->displayText() != QStringLiteral("abc"));
    }
}

void FormMainTest::returnTakesTheFocusOut()
{
    // A widget can hold the keyboard focus only in the active window.
    m_form->activateWindow();
    for (const char *name : {"Edit1", "edtPassword", "RefCommande", "SpinBox1"}) {
        auto *field = control<QWidget>(name);
        // Climbs from the field to the ancestor that is a direct child of the tab control and
        // shows that page. A field on a hidden page could not take the focus.
        for (QWidget *page = field; page; page = page->parentWidget()) {
            if (page->parentWidget() == m_form->TabControl1)
                m_form->TabControl1->SetActiveTab(page);
        }
        field->setFocus();
        // Retried because activating the window may take effect only once events have run.
        QTRY_VERIFY(field->hasFocus());
        QTest::keyClick(field, Qt::Key_Return);
        QVERIFY2(!field->hasFocus(), name);
    }
}

void FormMainTest::loginLinksOpenTheirAddresses_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("address");
    // The same function fills the form's settings in init(), so expected and opened addresses come
    // from one source.
    const DeploymentSettings settings = testSettings();
    QTest::newRow("who we are") << "Label2" << settings.presentationVideoUrl;
    QTest::newRow("web site caption") << "Label3" << settings.webSiteUrl;
    QTest::newRow("become a customer") << "Label11" << settings.contactFormUrl;
}

void FormMainTest::loginLinksOpenTheirAddresses()
{
    QFETCH(QString, label);
    QFETCH(QString, address);
    UrlCatcher catcher;
    // Applies to the https scheme only, which all three test addresses use; the catcher receives
    // them and no browser is started.
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &catcher, "open");
    tap(control<QLabel>(label.toLatin1()));
    // Done before the checks: a failing QCOMPARE leaves the function at once, and the handler
    // would then still point to the destroyed catcher.
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    // A list of exactly one address, so a link that opened twice would fail too.
    QCOMPARE(catcher.opened, QStringList{address});
    QCOMPARE(m_form->TabControl1->tabIndex(), 0);
    QVERIFY(m_dialogs->shown.isEmpty());
}

void FormMainTest::handlerErrorsAreShownAndTheWindowCarriesOn()
{
    // The exception must not leave runGuarded(); its what() text becomes the text of the message.
    m_form->runGuarded([] { throw std::runtime_error("Field 'CT_NUM' not found"); });
    QCOMPARE(m_dialogs->shown.size(), 1);
    QCOMPARE(m_dialogs->shown.first().text, QStringLiteral("Field 'CT_NUM' not found"));
    QCOMPARE(m_dialogs->shown.first().type, MsgDlgType::Error);
    QCOMPARE(m_dialogs->shown.first().buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    m_dialogs->answer(QMessageBox::Ok);

    m_form->TabControl1->SetActiveTab(m_form->TabItem6);
    // An ordinary button still works after the error: back from the mail page to the basket, index
    // 4.
    tap(control<QToolButton>("Button6"));
    QCOMPARE(m_form->TabControl1->tabIndex(), 4);
}

void FormMainTest::indicatorsTurnOnlyWhenEnabledAndShown()
{
    auto *login = control<ActivityIndicator>("AniIndicator1");
    auto *list = control<ActivityIndicator>("AniIndicator2");
    QVERIFY(login->isTurning());
    QVERIFY(list->isHidden());
    QVERIFY(!list->isTurning());

    // Leaving the login page hides its indicator, and that alone must stop it.
    m_form->TabControl1->SetActiveTab(m_form->TabItem2);
    QVERIFY(!login->isTurning());
    list->setEnabled(true);
    list->setVisible(true);
    QVERIFY(list->isTurning());
    // Disabled but still visible: either condition missing is enough to stop the turning.
    list->setEnabled(false);
    QVERIFY(!list->isTurning());
}

void FormMainTest::quantityBoxLimits()
{
    auto *quantity = control<QSpinBox>("SpinBox1");
    QCOMPARE(quantity->value(), 1);
    QCOMPARE(quantity->minimum(), 1);
    QCOMPARE(quantity->maximum(), 10000);
    QCOMPARE(quantity->singleStep(), 1);
    // Until an article is chosen these labels still hold their own names as text.
    for (const char *name : {"Label6", "Label7", "Label8", "Label9"})
        QCOMPARE(control<QLabel>(name)->text(), QLatin1String(name));
    QCOMPARE(control<QLabel>("Label10")->text(), QStringLiteral("Quantité"));
}

void FormMainTest::navigatorTellsWhichButton()
{
    m_form->TabControl1->SetActiveTab(m_form->TabItem2);
    auto *navigator = control<RecordNavigator>("BindNavigator1");
    QSignalSpy clicks(navigator, &RecordNavigator::clicked);
    // Tapped out of their natural order, so a button that reported its neighbour's kind would be
    // noticed.
    for (const char *name : {"nbLast", "nbFirst", "nbNext", "nbPrior"})
        tap(navigator->findChild<QToolButton *>(QLatin1String(name)));
    QList<int> kinds;
    for (const QList<QVariant> &click : std::as_const(clicks))
        kinds << click.first().value<RecordNavigator::NavigateButton>();
    QCOMPARE(kinds, (QList<int>{RecordNavigator::nbLast, RecordNavigator::nbFirst, RecordNavigator::nbNext,
                                RecordNavigator::nbPrior}));
    QCOMPARE(navigator->findChildren<QToolButton *>().size(), 4);
}

void FormMainTest::restErrorGoesThroughTheDialogs()
{
    TDSRestConnection connection;
    connection.SetSessionID(QStringLiteral("1.2.3"));
    // The text shown is the value inside the JSON body, not the HTTP status line. Its % signs and
    // %1 must come through untouched, which a later arg() on the finished text would spoil.
    m_form->ReportRestError(connection, QStringLiteral("Lecture Stock Articles erreur"),
                            TDSRestProtocolException(403, QStringLiteral("HTTP/1.1 403 Session has expired"),
                                                     QStringLiteral(R"({"SessionExpired":"X 100% %1"})")));
    QCOMPARE(m_dialogs->shown.size(), 1);
    QVERIFY(m_dialogs->shown.first().plain);
    QCOMPARE(m_dialogs->shown.first().text, QStringLiteral("Lecture Stock Articles erreur: X 100% %1"));
    // After this error the connection must no longer hold the session number set above.
    QVERIFY(connection.SessionID().isEmpty());
}

void FormMainTest::mailPreviewShowsHtmlFromText()
{
    m_form->TabControl1->SetActiveTab(m_form->TabItem6);
    auto *browser = control<QWebEngineView>("WebBrowser1");
    // Connected before setHtml(), so that the signal cannot be missed.
    QSignalSpy loaded(browser, &QWebEngineView::loadFinished);
    browser->setHtml(QStringLiteral("<html><body><h1>Bon de commande</h1></body></html>"));
    // Loading goes on in the background and includes starting the web engine, hence a limit well
    // above the usual five seconds.
    QTRY_VERIFY_WITH_TIMEOUT(!loaded.isEmpty(), 20'000);
    QCOMPARE(loaded.first().first().toBool(), true);
    QString text;
    // The text arrives later through the callback, which writes to the local variable; the next
    // line keeps the function alive until it has come.
    browser->page()->toPlainText([&](const QString &plain) { text = plain; });
    QTRY_COMPARE_WITH_TIMEOUT(text.trimmed(), QStringLiteral("Bon de commande"), 10'000);
}

QTEST_MAIN(FormMainTest)
#include "FormMainTest.moc"
