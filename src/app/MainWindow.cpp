/*
 * Holds the window and its stack of pages, and connects what the pages ask for to the owners in
 * AppState. Only the login page is built at first; the others follow the first paint, or a sign-in
 * if that comes sooner, and flows are then attached to them. Page changes go through showPage, at
 * once, or slideTo, with a step to run afterwards. Signing out empties the pages that hold an
 * account's contents and returns to the login page.
 */
#include "app/MainWindow.h"

#include "app/AppState.h"
#include "app/BasketsFlow.h"
#include "app/BoughtBeforeFlow.h"
#include "app/FirstPosition.h"
#include "app/OrderFlow.h"
#include "app/Pictures.h"
#include "app/QuickOrderFlow.h"
#include "app/UrlLauncher.h"
#include "app/WaitingFlow.h"
#include "app/WindowPlacement.h"
#include "app/WindowStyle.h"
#include "app/dialogs/MessageBoxDialogs.h"
#include "app/list/SearchBox.h"
#include "app/pages/ArticleDetailPage.h"
#include "app/pages/ArticleListPage.h"
#include "app/pages/BasketPage.h"
#include "app/pages/BoughtBeforePage.h"
#include "app/pages/CategoriesPage.h"
#include "app/pages/HistoryPage.h"
#include "app/pages/LoginPage.h"
#include "app/pages/OrderPreviewPage.h"
#include "app/pages/PageBuilding.h"
#include "app/pages/QuickOrderPage.h"
#include "app/pages/SearchResultsPage.h"
#include "app/widgets/FirstPaint.h"
#include "app/widgets/NoteLabel.h"
#include "app/widgets/PageStack.h"
#include "basket/ArticleToBasket.h"
#include "basket/Basket.h"
#include "basket/Checkout.h"
#include "basket/WaitingOrders.h"
#include "catalogue/ArticlePhotos.h"
#include "catalogue/Catalogue.h"
#include "catalogue/CategoryLists.h"
#include "catalogue/SheetAddress.h"
#include "directions/ShowroomDirections.h"
#include "server/proxy/TClientModule2.h"
#include "signin/RememberedLogin.h"
#include "signin/SignIn.h"

#include <QApplication>
#include <QCloseEvent>
#include <QScreen>
#include <QShortcut>
#include <QTimer>

namespace solbargo {

namespace {

// The first and the smallest size, and the one the note's height above the bottom is measured on.
constexpr QSize ClientSize(380, 640);

} // namespace

// Builds just enough for the login page to appear quickly. CustomizeWindowHint switches off the
// default title bar, so each part of it that is wanted is listed.
MainWindow::MainWindow(DeploymentSettings settings, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                          | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint),
      m_settings(std::move(settings)),
      m_dialogs(std::make_unique<MessageBoxDialogs>(this)),
      m_state(std::make_unique<AppState>(m_settings))
{
    setObjectName(QStringLiteral("mainWindow"));
    setWindowTitle(QStringLiteral("Solbargo"));
    // Opens at its first size, and may grow from it, never shrink below it.
    setMinimumSize(ClientSize);
    resize(ClientSize);
    applyWindowStyle(*this);

    m_pageStack = new PageStack(this);
    m_pageStack->setObjectName(QStringLiteral("pageStack"));
    m_pageStack->setGeometry(rect());
    m_loginPage = new LoginPage(m_settings, m_pageStack);
    m_pageStack->addPage(m_loginPage);
    // Made after the page stack, which puts it above the pages: Qt stacks later siblings on top.
    m_note = building::named(new NoteLabel(this), "noteLabel", {90, 560, 200, 30});

    wireLoginPage();
    on(m_state->directions, &ShowroomDirections::messageShown,
       [this](const QString &text) { m_dialogs->showMessage(text); });
    showProblemsOf(this, m_state->directions);
    on(new QShortcut(Qt::Key_Escape, this), &QShortcut::activated, [this] { goBack(); });
    // Once signed in, the search and the basket are one key away wherever the window is.
    on(new QShortcut(QKeySequence::Find, this), &QShortcut::activated, [this] { focusSearch(); });
    // m_orderFlow exists only once the remaining pages are built, hence the test before it is
    // used.
    on(new QShortcut(Qt::CTRL | Qt::Key_B, this), &QShortcut::activated, [this] {
        if (m_orderFlow && currentPage() != Page::Login)
            m_orderFlow->openBasket();
    });

    restorePlacement();
    showPage(Page::Login);
    if (const std::optional<QString> login = readRememberedLogin(rememberedLoginPath()))
        m_loginPage->setLogin(*login);
    // Comes after the remembered login is filled in, so that a filled field is not taken for an
    // empty one.
    m_loginPage->focusFirstEmptyField();
    afterFirstPaint(this, [this] {
        // Drawn from its picture at every size the desktop asks for: once the window is up.
        QApplication::setWindowIcon(sharedIcon(Picture::LogoMark));
        buildRemainingPages();
    });
}

MainWindow::~MainWindow() = default;

// Reached after the first paint and from both ways of signing in; whichever comes first does the
// work, and m_categoriesPage being set makes later calls return at once. The pages must exist
// before the wiring below, which connects to them directly.
void MainWindow::buildRemainingPages()
{
    if (m_categoriesPage)
        return;
    // In the order of Page, after the login page.
    m_categoriesPage = new CategoriesPage;
    m_articleListPage = new ArticleListPage;
    m_searchResultsPage = new SearchResultsPage;
    m_articleDetailPage = new ArticleDetailPage;
    m_basketPage = new BasketPage(*m_state->basket);
    m_categoriesPage->follow(*m_state->basket);
    m_quickOrderPage = new QuickOrderPage;
    m_historyPage = new HistoryPage;
    m_orderPreviewPage = new OrderPreviewPage(m_settings.orderBannerImageUrl);
    auto *boughtBeforePage = new BoughtBeforePage;
    for (QWidget *page : std::initializer_list<QWidget *>{m_categoriesPage, m_articleListPage, m_searchResultsPage,
                                                          m_articleDetailPage, m_basketPage, m_quickOrderPage,
                                                          m_historyPage, m_orderPreviewPage, boughtBeforePage}) {
        m_pageStack->addPage(page);
        // Styled now rather than on the first slide to it.
        page->ensurePolished();
    }

    wireSignIn();
    wireCatalogue();
    wireDetail();
    wireCatalogueSearch();
    m_orderFlow =
        new OrderFlow(*this, *m_state, {m_categoriesPage, m_basketPage, m_historyPage, m_orderPreviewPage}, this);
    // No member keeps it: as a child of the window it lives until the window is deleted.
    new BasketsFlow(*this, *m_state, {m_basketPage, m_orderPreviewPage}, this);
    auto *boughtBeforeFlow = new BoughtBeforeFlow(*this, *m_state, m_categoriesPage, boughtBeforePage, this);
    on(boughtBeforeFlow, &BoughtBeforeFlow::articleFound,
       [this](const BasketLine &article) { openDetail(DetailOrigin::BoughtBefore, article); });
    auto *waitingFlow = new WaitingFlow(*this, *m_state, {m_categoriesPage, m_historyPage, m_orderPreviewPage}, this);
    // Repriced before the page is shown, so the buyer meets the returned lines at the prices of
    // the articles last received.
    on(waitingFlow, &WaitingFlow::putBack, [this] {
        m_state->repriceBasket();
        showPage(Page::Basket);
        m_note->flash(tr("Commande remise au panier"));
    });
    m_quickOrderFlow = new QuickOrderFlow(*this, *m_state, {m_categoriesPage, m_basketPage, m_quickOrderPage}, this);
    on(m_quickOrderFlow, &QuickOrderFlow::linesAdded,
       [this](int count) { m_note->flash(tr("%n article(s) ajouté(s) au panier", nullptr, count)); });
    on(m_orderFlow, &OrderFlow::basketLineChosen,
       [this](int index) { openDetail(DetailOrigin::Basket, m_state->basket->line(index), index); });
    // The resize events that came before this page existed could not fit its grid, so it is fitted
    // once here.
    m_categoriesPage->fitGrid(frameGeometry().size());
    // Told once the window is up, through whatever shows messages by then.
    if (const Failure notice = m_state->openLocalStores(m_settings.photoCacheBytes); !notice.text.isEmpty())
        QTimer::singleShot(0, this,
                           [this, notice] { m_dialogs->tell(MessageKind::Information, notice.text, notice.details); });
}

bool MainWindow::remoteCallsRunning() const
{
    return m_state->calls.running();
}

void MainWindow::setClientModule(TClientModule2 *module)
{
    m_state->calls.setModule(module);
}

// Gives both owners the same clock. The copy has to come before the move, which may leave `clock`
// empty.
void MainWindow::setClock(std::function<QDateTime()> clock)
{
    m_state->waitingOrders->setClock(clock);
    m_state->checkout->setClock(std::move(clock));
}

// Keeps the note 80 pixels from its top to the window's bottom, as 640 - 560 gives at first: at
// 500 by 800, a note 200 wide goes to x 150, y 720. Qt holds back a hidden window's resize event
// until it is shown, so the resizing in the constructor doesn't arrive before the stack and the
// note exist.
void MainWindow::resizeEvent(QResizeEvent *)
{
    m_pageStack->setGeometry(rect());
    // Centred, as high above the bottom as on the first size.
    m_note->move((width() - m_note->width()) / 2, height() - ClientSize.height() + 560);
    // The window's outer size, frame included, as the grid's rule was written for.
    if (m_categoriesPage) {
        m_categoriesPage->fitGrid(frameGeometry().size());
        m_categoriesPage->fitBanner(frameGeometry().width());
    }
}

// Size first, then place, then the maximised state. With no kept place, or none that
// restoredPosition accepts for today's screens, the window goes where firstPosition puts it.
void MainWindow::restorePlacement()
{
    const std::optional<WindowPlacement> kept = readWindowPlacement(windowPlacementPath());
    QList<QRect> available;
    for (const QScreen *screen : QGuiApplication::screens())
        available << screen->availableGeometry();
    // Takes the larger of each dimension: a kept 300 by 900 becomes 380 by 900.
    if (kept)
        resize(kept->normal.size().expandedTo(ClientSize));
    // setGeometry places the window without its frame, which is also how closeEvent measured it;
    // move() counts the frame and would shift the window by it at each start.
    if (const std::optional<QPoint> at = kept ? restoredPosition(kept->normal, available) : std::nullopt)
        setGeometry(QRect(*at, size()));
    else if (const QScreen *screen = this->screen())
        move(firstPosition(size(), screen->availableGeometry()));
    // Added last, so that leaving the maximised state returns to the size and place just set.
    if (kept && kept->maximised)
        setWindowState(windowState() | Qt::WindowMaximized);
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    // Maximised, the size and place it returns to are kept.
    const bool maximised = isMaximized();
    writeWindowPlacement(windowPlacementPath(), {maximised ? normalGeometry() : geometry(), maximised});
    event->accept();
}

// The cast holds only while pages are added to the stack in the order of Page; one added out of
// turn would make showPage and slideTo open the wrong page.
Page MainWindow::currentPage() const
{
    return Page(m_pageStack->currentIndex());
}

void MainWindow::showPage(Page page)
{
    m_pageStack->showAt(int(page));
}

void MainWindow::slideTo(Page page, std::function<void()> then)
{
    m_pageStack->slideTo(int(page), std::move(then));
}

// Pages share no base class for this, so the method is looked up by name in the page's
// meta-object. A goBack() slot is preferred; failing that, the backRequested() signal is emitted,
// and whatever is connected to it runs as if the button had been pressed. A page with neither
// ignores the key.
void MainWindow::goBack()
{
    // What the page's own back button does; the article list closes its photo first.
    QObject *page = m_pageStack->currentPage();
    // The lookup wants the full signature and invokeMethod the bare name, so chopped(2) takes the
    // "()" off.
    for (const char *back : {"goBack()", "backRequested()"}) {
        if (page->metaObject()->indexOfMethod(back) >= 0)
            return void(QMetaObject::invokeMethod(page, QByteArray(back).chopped(2).constData()));
    }
}

// Uses the current page's own search box if it has one; otherwise goes to the categories page for
// the catalogue search. Does nothing on the login page or before the other pages exist.
void MainWindow::focusSearch()
{
    if (!m_categoriesPage || currentPage() == Page::Login)
        return;
    QLineEdit *field = m_pageStack->currentPage()->findChild<SearchBox *>();
    if (!field) {
        if (currentPage() != Page::Categories)
            showPage(Page::Categories);
        field = m_categoriesPage->findChild<QLineEdit *>(QStringLiteral("catalogueSearchEdit"));
    }
    field->setFocus(Qt::ShortcutFocusReason);
    // With the old text selected, typing replaces it.
    field->selectAll();
}

void MainWindow::showError(const Failure &failure)
{
    m_dialogs->tell(MessageKind::Error, failure.text, failure.details);
}

void MainWindow::wireLoginPage()
{
    // A sign-in's outcome goes to the other pages: they exist before it is asked for.
    on(m_loginPage, &LoginPage::signInRequested, [this](const QString &login, const QString &password) {
        buildRemainingPages();
        m_state->signIn->signInAsCustomer(login, password);
    });
    on(m_loginPage, &LoginPage::continueAsGuestRequested, [this] {
        buildRemainingPages();
        m_state->signIn->continueAsGuest();
    });
    on(m_loginPage, &LoginPage::openAddressRequested, [](const QString &address) { UrlLauncher::open(address); });
}

void MainWindow::wireSignIn()
{
    // The banner is started again only once the page has slid in, with the window's width at that
    // moment. Customers and guests enter the same way.
    const auto enter = [this] {
        slideTo(Page::Categories, [this] { m_categoriesPage->restartBanner(frameGeometry().width()); });
    };
    on(m_state->signIn, &SignIn::customerSignedIn, [this, enter] {
        m_loginPage->clearPassword();
        enter();
    });
    on(m_state->signIn, &SignIn::guestSignedIn, enter);
    // The login form starts again when the message is closed, not behind it.
    on(m_state->signIn, &SignIn::refused, [this] {
        m_dialogs->tell(MessageKind::Error, tr("Les identifiants sont éronnés"), {},
                        [this] { m_loginPage->startAgain(); });
    });
    on(m_state->signIn, &SignIn::sessionLost, [this] { signOut(); });
    on(m_categoriesPage, &CategoriesPage::signOutRequested, [this] { signOut(); });
    on(m_orderPreviewPage, &OrderPreviewPage::signInRequested, [this] { signOut(); });
    showProblemsOf(this, m_state->signIn);
}

// Serves a lost session as well as the buyer's own request. The session ends first, then the pages
// are emptied, so the next person to sign in doesn't find the last one's articles, results or
// order on them.
void MainWindow::signOut()
{
    m_state->signIn->signOut();
    m_articleListPage->clearForRefresh();
    m_categoriesPage->forget();
    m_searchResultsPage->forget();
    m_orderPreviewPage->forget();
    showPage(Page::Login);
    m_loginPage->focusFirstEmptyField();
}

void MainWindow::wireCatalogue()
{
    // The category is set before the slide, so the list already has its title and its owner when
    // the refresh runs.
    on(m_categoriesPage, &CategoriesPage::categoryChosen, [this](Category category) {
        m_articleListPage->setTitle(categoryCaption(category));
        m_state->catalogue->choose(category);
        // The query starts once the list has slid in.
        slideTo(Page::ArticleList, [this] { refreshArticles(); });
    });
    on(m_articleListPage, &ArticleListPage::backRequested, [this] { slideTo(Page::Categories); });
    on(m_articleListPage, &ArticleListPage::refreshRequested, [this] { refreshArticles(); });
    m_articleListPage->follow(*m_state->catalogue);
    showProblemsOf(this, m_state->catalogue);

    m_articleListPage->follow(*m_state->photos);
    on(m_articleListPage, &ArticleListPage::photoRequested,
       [this](const QString &reference) { m_state->photos->fetch(reference); });
    on(m_articleListPage, &ArticleListPage::technicalSheetRequested, [this](const QString &reference) {
        UrlLauncher::open(technicalSheetAddress(m_settings.technicalSheetFolderUrl, reference));
    });
    // An Article is turned into a basket line here, with the category being browsed, since the
    // detail page works on basket lines whatever their origin.
    on(m_articleListPage, &ArticleListPage::articleChosen, [this](const Article &article) {
        openDetail(DetailOrigin::ArticleList, basketLineOf(article, m_state->catalogue->category()));
    });
}

// Cleared before asking, so old articles don't stand in for the new answer while it is on its way.
void MainWindow::refreshArticles()
{
    m_articleListPage->clearForRefresh();
    m_state->refreshArticles();
}

void MainWindow::wireDetail()
{
    on(m_articleDetailPage, &ArticleDetailPage::addToBasketRequested, [this](const BasketLine &line) {
        m_state->basket->add(line);
        leaveDetail();
        m_note->flash(tr("Ajouté au panier"));
    });
    // `line` is the basket index that openDetail was given, handed back by the page with the new
    // quantity.
    on(m_articleDetailPage, &ArticleDetailPage::quantityChangeRequested, [this](int line, int quantity) {
        m_state->basket->setQuantity(line, quantity);
        leaveDetail();
    });
    m_articleDetailPage->follow(*m_state->photos);
    on(m_articleDetailPage, &ArticleDetailPage::backRequested, [this] { leaveDetail(); });
    // The detail photo closes the list's photo viewer, as a tap on the viewer does.
    on(m_articleDetailPage, &ArticleDetailPage::photoTapped, [this] { m_articleListPage->closePhoto(); });
}

// `basketLine` is passed only when coming from the basket, where an existing line is edited
// instead of a new one added. The photo is asked for after the page has opened the article, so the
// page is ready to receive it.
void MainWindow::openDetail(DetailOrigin origin, const BasketLine &article, int basketLine)
{
    showPage(Page::ArticleDetail);
    m_articleDetailPage->open(origin, article, basketLine);
    m_state->photos->fetch(article.reference);
}

// Returns to the page the article was opened from. The origin is read after close(), so close()
// must leave it in place. The switch has no default, which lets the compiler warn when a new
// origin is not handled.
void MainWindow::leaveDetail()
{
    m_articleDetailPage->close();
    switch (m_articleDetailPage->origin()) {
    case DetailOrigin::Basket: showPage(Page::Basket); break;
    case DetailOrigin::SearchResults: slideTo(Page::SearchResults); break;
    case DetailOrigin::ArticleList: slideTo(Page::ArticleList); break;
    case DetailOrigin::BoughtBefore: slideTo(Page::BoughtBefore); break;
    }
}

void MainWindow::wireCatalogueSearch()
{
    // Two ways to the same page: with every list already held, the text is matched there and any
    // loading still running is cancelled; otherwise the page is prepared with the number of
    // categories to expect before the lists are asked for, so that it is ready for the first
    // answer.
    on(m_categoriesPage, &CategoriesPage::catalogueSearchRequested, [this](const QString &typed) {
        // The server's lists of this session are searched again as they are.
        if (m_searchResultsPage->hasEveryList()) {
            m_state->searchLists->cancel();
            m_searchResultsPage->searchLoaded(typed);
            slideTo(Page::SearchResults);
            return;
        }
        m_searchResultsPage->start(typed, int(AllCategories.size()));
        slideTo(Page::SearchResults);
        m_state->searchCatalogue();
    });
    // Leaving stops the loading, as nobody is watching the results any more.
    on(m_searchResultsPage, &SearchResultsPage::backRequested, [this] {
        m_state->searchLists->cancel();
        slideTo(Page::Categories);
    });
    // The category comes with the signal because the results span several, unlike the article
    // list, which asks the catalogue for its single one.
    on(m_searchResultsPage, &SearchResultsPage::articleChosen, [this](const Article &article, Category category) {
        openDetail(DetailOrigin::SearchResults, basketLineOf(article, category));
    });
    m_searchResultsPage->follow(*m_state->searchLists);
}

} // namespace solbargo
