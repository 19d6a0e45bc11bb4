#include "app/MainWindow.h"

#include "app/ArticleToBasket.h"
#include "app/Pictures.h"
#include "app/Reordering.h"
#include "app/UrlLauncher.h"
#include "app/dialogs/MessageBoxDialogs.h"
#include "app/pages/ArticleDetailPage.h"
#include "app/pages/ArticleListPage.h"
#include "app/pages/BasketPage.h"
#include "app/pages/CategoriesPage.h"
#include "app/pages/HistoryPage.h"
#include "app/pages/LoginPage.h"
#include "app/pages/OrderPreviewPage.h"
#include "app/pages/SearchResultsPage.h"
#include "app/widgets/PageStack.h"
#include "basket/Basket.h"
#include "basket/BasketStore.h"
#include "basket/CustomerRecord.h"
#include "basket/DeliveryAddresses.h"
#include "basket/OrderSending.h"
#include "catalogue/ArticlePhoto.h"
#include "catalogue/Catalogue.h"
#include "catalogue/CategoryLists.h"
#include "catalogue/PhotoCache.h"
#include "catalogue/SavedArticleLists.h"
#include "catalogue/SheetAddress.h"
#include "common/AmountText.h"
#include "directions/ShowroomDirections.h"
#include "server/proxy/TClientModule2.h"
#include "signin/RememberedLogin.h"
#include "signin/SignIn.h"
#include "storage/LocalDatabase.h"

#include <QApplication>
#include <QDateTime>
#include <QFile>
#include <QScreen>
#include <QShortcut>
#include <QTimer>

namespace solbargo {

namespace {

constexpr QSize ClientSize(380, 640);
// How long after a send whose answer was lost a new send of the order asks first.
constexpr qint64 RepeatWarningSeconds = 10 * 60;

} // namespace

template <typename Sender, typename Signal, typename Handler>
void MainWindow::on(Sender *sender, Signal signal, Handler handler)
{
    connect(sender, signal, this, [this, handler = std::move(handler)](auto &&...arguments) {
        try {
            handler(std::forward<decltype(arguments)>(arguments)...);
        } catch (...) {
            showError(std::current_exception());
        }
    });
}

MainWindow::MainWindow(DeploymentSettings settings, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                          | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      m_settings(std::move(settings)),
      m_dialogs(std::make_unique<MessageBoxDialogs>(this)),
      m_signIn(new SignIn(m_calls, m_settings.guestLogin, m_settings.guestPassword, this)),
      m_catalogue(new Catalogue(m_calls, this)),
      m_basket(new Basket(this)),
      m_addresses(new DeliveryAddresses(m_calls, this)),
      m_orderSending(new OrderSending(m_calls, this)),
      m_directions(new ShowroomDirections(
          {m_settings.mapDirectionsUrl, m_settings.makerAddressLine1, m_settings.makerAddressLine2}, &UrlLauncher::open,
          this)),
      m_catalogueSearch(new CategoryLists(m_calls, this)),
      m_reordering(new Reordering(m_calls, *m_basket, this))
{
    setObjectName(QStringLiteral("mainWindow"));
    setWindowTitle(QStringLiteral("Solbargo"));
    setFixedSize(ClientSize);
    applyStyle();

    m_pageStack = new PageStack(this);
    m_pageStack->setObjectName(QStringLiteral("pageStack"));
    m_pageStack->setGeometry(rect());
    m_loginPage = new LoginPage(m_settings, m_pageStack);
    m_pageStack->addPage(m_loginPage);
    connect(m_pageStack, &PageStack::slideFinished, this, [this] {
        if (auto then = std::exchange(m_afterSlide, {}))
            then();
    });

    wireLoginPage();
    on(m_directions, &ShowroomDirections::messageShown, [this](const QString &text) { m_dialogs->showMessage(text); });
    on(m_directions, &ShowroomDirections::failed, [this](const Failure &failure) { showError(failure); });
    on(new QShortcut(Qt::Key_Escape, this), &QShortcut::activated, [this] { goBack(); });

    if (const QScreen *screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
    showPage(Page::Login);
    if (const std::optional<QString> login = readRememberedLogin(rememberedLoginPath()))
        m_loginPage->setLogin(*login);
    m_loginPage->focusFirstEmptyField();
}

MainWindow::~MainWindow()
{
    // A call still under way hands its outcome to objects that go with the window.
    m_calls.waitForAll();
}

void MainWindow::paintEvent(QPaintEvent *)
{
    if (std::exchange(m_painted, true))
        return;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Drawn from its picture at every size the desktop asks for: once the window is up.
            QApplication::setWindowIcon(sharedIcon(Picture::LogoMark));
            buildRemainingPages();
        },
        Qt::QueuedConnection);
}

void MainWindow::buildRemainingPages()
{
    if (m_categoriesPage)
        return;
    // In the order of Page, after the login page.
    m_categoriesPage = new CategoriesPage;
    m_articleListPage = new ArticleListPage;
    m_searchResultsPage = new SearchResultsPage;
    m_articleDetailPage = new ArticleDetailPage;
    m_basketPage = new BasketPage(*m_basket);
    m_historyPage = new HistoryPage;
    m_orderPreviewPage = new OrderPreviewPage(m_settings.orderBannerImageUrl);
    for (QWidget *page :
         std::initializer_list<QWidget *>{m_categoriesPage, m_articleListPage, m_searchResultsPage, m_articleDetailPage,
                                          m_basketPage, m_historyPage, m_orderPreviewPage}) {
        m_pageStack->addPage(page);
        // Styled now rather than on the first slide to it.
        page->ensurePolished();
    }

    wireSignIn();
    wireCatalogue();
    wireBasket();
    wireOrder();
    wireHistory();
    wireCatalogueSearch();
    openLocalDatabase();
    m_categoriesPage->fitGrid(frameGeometry().size());
}

void MainWindow::openLocalDatabase()
{
    m_photoCache = std::make_unique<PhotoCache>(PhotoCache::defaultFolder(), m_settings.photoCacheBytes);
    QString notice;
    try {
        m_database = std::make_unique<LocalDatabase>();
        m_basketStore = std::make_unique<BasketStore>(*m_database);
        m_orderHistory = std::make_unique<OrderHistory>(*m_database);
        m_savedLists = std::make_unique<SavedArticleLists>(*m_database);
        m_catalogue->setSavedLists(m_savedLists.get());
        m_catalogueSearch->setSavedLists(m_savedLists.get());
        m_reordering->setSavedLists(m_savedLists.get());
        notice = m_database->recoveryNotice();
    } catch (const StorageError &error) {
        notice = QStringLiteral("Le panier ne pourra pas être gardé sur cet ordinateur.");
        qWarning("local database: %s", error.what());
    }
    // Told once the window is up, through whatever shows messages by then.
    if (!notice.isEmpty())
        QTimer::singleShot(0, this, [this, notice] { m_dialogs->showMessage(notice); });
    for (auto changed : {&Basket::linesChanged, &Basket::orderReferenceChanged, &Basket::deliveryAddressChanged,
                         &Basket::orderNumberChanged})
        on(m_basket, changed, [this] { saveBasket(); });
}

void MainWindow::restoreBasket()
{
    m_basketAccount.clear();
    Basket::Saved saved;
    if (m_basketStore) {
        try {
            saved = m_basketStore->load(m_signIn->accountNumber());
        } catch (const StorageError &error) {
            qWarning("saved basket: %s", error.what());
        }
    }
    m_basket->restore(saved);
    m_basketAccount = m_signIn->accountNumber();
    for (BasketLine &line : std::exchange(m_carriedLines, {}))
        m_basket->add(std::move(line));
}

void MainWindow::signOut()
{
    if (m_signIn->isGuest())
        m_carriedLines = m_basket->lines();
    m_catalogueSearch->cancel();
    if (m_reordering->isRunning()) {
        m_reordering->cancel();
        m_orderPreviewPage->setSending(false);
    }
    m_signIn->signOut();
    m_basketAccount.clear();
    m_basket->restore({});
    m_addresses->clear();
    m_articleListPage->clearForRefresh();
    showPage(Page::Login);
    m_loginPage->focusFirstEmptyField();
}

void MainWindow::saveBasket()
{
    if (!m_basketStore || m_basketAccount.isEmpty())
        return;
    try {
        m_basketStore->save(m_basketAccount, m_basket->saved());
    } catch (const StorageError &error) {
        qWarning("saving the basket: %s", error.what());
    }
}

void MainWindow::setClientModule(TClientModule2 *module)
{
    m_calls.setModule(module);
}

void MainWindow::setDialogs(std::unique_ptr<MessageDialogs> dialogs)
{
    m_dialogs = std::move(dialogs);
}

void MainWindow::applyStyle()
{
    QFile sheet(QStringLiteral(":/style/dark.qss"));
    if (sheet.open(QIODevice::ReadOnly))
        setStyleSheet(QString::fromUtf8(sheet.readAll()));
    QFont font;
    font.setPixelSize(12);
    setFont(font);
    // The style sheet draws the controls; the window itself is only a dark ground.
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor(0x20, 0x22, 0x26));
    setPalette(palette);
    setAutoFillBackground(true);
}

void MainWindow::resizeEvent(QResizeEvent *)
{
    // The window's outer size, frame included, as the grid's rule was written for.
    if (m_categoriesPage)
        m_categoriesPage->fitGrid(frameGeometry().size());
}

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
    if (m_pageStack->slideTo(int(page))) {
        m_afterSlide = std::move(then);
        return;
    }
    // Refused (a slide still running, or already there): the rest goes on at once.
    if (then)
        then();
}

void MainWindow::goBack()
{
    switch (currentPage()) {
    case Page::Login:
    case Page::Categories: break;
    case Page::ArticleList:
        if (m_articleListPage->isPhotoShown())
            m_articleListPage->closePhoto();
        else
            slideTo(Page::Categories);
        break;
    case Page::SearchResults: slideTo(Page::Categories); break;
    case Page::ArticleDetail: leaveDetail(); break;
    case Page::Basket:
    case Page::History: showPage(Page::Categories); break;
    case Page::OrderPreview: showPage(m_previewOrigin); break;
    }
}

void MainWindow::showError(const Failure &failure)
{
    m_dialogs->messageDialog(failure.text, MsgDlgType::Error, QMessageBox::Ok, QMessageBox::Ok, {}, failure.details);
}

void MainWindow::showError(std::exception_ptr error)
{
    showError(describeFailure(error));
}

void MainWindow::wireLoginPage()
{
    // A sign-in's outcome goes to the other pages: they exist before it is asked for.
    on(m_loginPage, &LoginPage::signInRequested, [this](const QString &login, const QString &password) {
        buildRemainingPages();
        m_signIn->signInAsCustomer(login, password);
    });
    on(m_loginPage, &LoginPage::continueAsGuestRequested, [this] {
        buildRemainingPages();
        m_signIn->continueAsGuest();
    });
    on(m_loginPage, &LoginPage::openAddressRequested, [](const QString &address) { UrlLauncher::open(address); });
}

void MainWindow::wireSignIn()
{

    const auto enter = [this] {
        slideTo(Page::Categories, [this] { m_categoriesPage->restartBanner(frameGeometry().width()); });
    };
    on(m_signIn, &SignIn::customerSignedIn, [this, enter] {
        m_loginPage->clearPassword();
        restoreBasket();
        m_addresses->fetch(m_signIn->accountNumber());
        enter();
    });
    on(m_signIn, &SignIn::guestSignedIn, [this, enter] {
        restoreBasket();
        enter();
    });
    on(m_signIn, &SignIn::refused, [this] {
        m_dialogs->messageDialog(QStringLiteral("Les identifiants sont éronnés"), MsgDlgType::Error, QMessageBox::Ok,
                                 QMessageBox::Ok, [this](QMessageBox::StandardButton button) {
                                     if (button == QMessageBox::Ok)
                                         m_loginPage->startAgain();
                                 });
    });
    on(m_signIn, &SignIn::serverErrorReported, [this](const QString &text) { m_dialogs->showMessage(text); });
    on(m_signIn, &SignIn::sessionLost, [this] { signOut(); });
    on(m_categoriesPage, &CategoriesPage::signOutRequested, [this] { signOut(); });
    on(m_orderPreviewPage, &OrderPreviewPage::signInRequested, [this] { signOut(); });
    on(m_signIn, &SignIn::failed, [this](const Failure &failure) { showError(failure); });
}

void MainWindow::wireCatalogue()
{
    on(m_categoriesPage, &CategoriesPage::categoryChosen, [this](Category category) {
        m_articleListPage->setTitle(categoryCaption(category));
        m_catalogue->choose(category);
        // The query starts once the list has slid in.
        slideTo(Page::ArticleList, [this] { refreshArticles(); });
    });
    on(m_articleListPage, &ArticleListPage::backRequested, [this] { slideTo(Page::Categories); });
    on(m_articleListPage, &ArticleListPage::refreshRequested, [this] { refreshArticles(); });
    on(m_catalogue, &Catalogue::loadingChanged, [this](bool loading) {
        if (loading)
            m_articleListPage->beginBusy();
        else
            m_articleListPage->endBusy();
    });
    on(m_catalogue, &Catalogue::articlesShown,
       [this](const Catalogue::Articles &articles) { m_articleListPage->showArticles(articles); });
    on(m_catalogue, &Catalogue::savedListShown,
       [this](const QDateTime &receivedAt) { m_articleListPage->showSavedListTime(receivedAt); });
    on(m_catalogue, &Catalogue::serverErrorReported, [this](const QString &text) { m_dialogs->showMessage(text); });
    on(m_catalogue, &Catalogue::failed, [this](const Failure &failure) { showError(failure); });

    on(m_articleListPage, &ArticleListPage::photoRequested, [this](const QString &reference) {
        m_articleListPage->beginBusy();
        fetchArticlePhotoLater(
            m_calls, m_articleListPage, reference,
            [this](const ArticlePhoto &photo) {
                m_articleListPage->showPhoto(photo);
                m_articleListPage->endBusy();
            },
            m_photoCache.get());
    });
    on(m_articleListPage, &ArticleListPage::technicalSheetRequested, [this](const QString &reference) {
        UrlLauncher::open(technicalSheetAddress(m_settings.technicalSheetFolderUrl, reference));
    });
    on(m_articleListPage, &ArticleListPage::articleChosen,
       [this](const Article &article) { openDetail(DetailOrigin::ArticleList, basketLineOf(article), -1); });
}

void MainWindow::refreshArticles()
{
    m_articleListPage->clearForRefresh();
    m_catalogue->refresh(m_signIn->accountNumber(), m_signIn->isGuest() ? StockShown::Drawn : StockShown::Real);
}

void MainWindow::wireBasket()
{
    on(m_articleDetailPage, &ArticleDetailPage::addToBasketRequested, [this](int quantity) { addToBasket(quantity); });
    on(m_articleDetailPage, &ArticleDetailPage::backRequested, [this] { leaveDetail(); });
    // The detail photo closes the list's photo viewer, as a tap on the viewer does.
    on(m_articleDetailPage, &ArticleDetailPage::photoTapped, [this] { m_articleListPage->closePhoto(); });

    on(m_categoriesPage, &CategoriesPage::basketRequested, [this] { openBasket(); });
    on(m_basketPage, &BasketPage::backRequested, [this] { showPage(Page::Categories); });
    on(m_basketPage, &BasketPage::changeQuantityRequested,
       [this](int index) { openDetail(DetailOrigin::Basket, m_basket->line(index), index); });
    on(m_basketPage, &BasketPage::deleteLineRequested, [this](int index) {
        m_dialogs->messageDialog(QStringLiteral("Supprimer ITEM sélectionné ?"), MsgDlgType::Confirmation,
                                 QMessageBox::Yes | QMessageBox::No, QMessageBox::No,
                                 [this, index](QMessageBox::StandardButton button) {
                                     if (button == QMessageBox::Yes && index < m_basket->count())
                                         m_basket->remove(index);
                                 });
    });
    on(m_basketPage, &BasketPage::emptyBasketRequested, [this] {
        m_dialogs->messageDialog(QStringLiteral("Supprimer le panier ?"), MsgDlgType::Confirmation,
                                 QMessageBox::Yes | QMessageBox::No, QMessageBox::No,
                                 [this](QMessageBox::StandardButton button) {
                                     if (button == QMessageBox::Yes)
                                         m_basket->clear();
                                 });
    });

    on(m_addresses, &DeliveryAddresses::changed, [this] {
        m_basketPage->setDeliveryAddresses(m_addresses->entries());
        m_basketPage->setAddressRowShown(m_addresses->count() > 0);
    });
    on(m_addresses, &DeliveryAddresses::serverErrorReported,
       [this](const QString &text) { m_dialogs->showMessage(text); });
}

void MainWindow::openDetail(DetailOrigin origin, const BasketLine &article, int basketLine)
{
    m_detailOrigin = origin;
    m_detailBasketLine = basketLine;
    m_detailArticle = article;
    showPage(Page::ArticleDetail);
    m_articleDetailPage->showArticle(article);
    m_articleDetailPage->setPhotoLoading(true);
    const quint64 request = ++m_detailPhotoRequest;
    fetchArticlePhotoLater(
        m_calls, m_articleDetailPage, article.reference,
        [this, request](const ArticlePhoto &photo) {
            // The page has since shown another article, or none: this photo is not its.
            if (request != m_detailPhotoRequest)
                return;
            m_articleDetailPage->setPhotoLoading(false);
            m_articleDetailPage->showPhoto(photo);
        },
        m_photoCache.get());
}

void MainWindow::addToBasket(int quantity)
{
    if (m_detailOrigin != DetailOrigin::Basket) {
        BasketLine line = m_detailArticle;
        line.quantity = quantity;
        m_basket->add(std::move(line));
    } else {
        m_basket->setQuantity(m_detailBasketLine, quantity);
    }
    leaveDetail();
}

void MainWindow::leaveDetail()
{
    ++m_detailPhotoRequest;
    m_articleDetailPage->setPhotoLoading(false);
    m_articleDetailPage->clearPhoto();
    switch (m_detailOrigin) {
    case DetailOrigin::Basket: showPage(Page::Basket); break;
    case DetailOrigin::SearchResults: slideTo(Page::SearchResults); break;
    case DetailOrigin::ArticleList: slideTo(Page::ArticleList); break;
    }
}

void MainWindow::openBasket()
{
    // Prices as the latest lists show them.
    QHash<QString, BasketLine> latest;
    for (const BasketLine &line : m_basket->lines()) {
        const auto found = m_catalogue->latestArticles().constFind(line.reference);
        if (found != m_catalogue->latestArticles().cend())
            latest.insert(line.reference, basketLineOf(*found));
    }
    m_basket->refresh(latest);
    m_basketPage->setAddressRowShown(m_addresses->count() > 0);
    showPage(Page::Basket);
}

void MainWindow::wireOrder()
{
    on(m_basketPage, &BasketPage::orderRequested, [this] { prepareOrder(); });
    on(m_orderPreviewPage, &OrderPreviewPage::backRequested, [this] { showPage(m_previewOrigin); });
    on(m_orderPreviewPage, &OrderPreviewPage::sendOrderRequested, [this](const QString &sender) { sendOrder(sender); });
    on(m_orderPreviewPage, &OrderPreviewPage::previewUnavailable,
       [this](const Failure &failure) { showError(failure); });
    on(m_orderSending, &OrderSending::sent, [this] { orderSent(); });
    on(m_orderSending, &OrderSending::refused, [this] {
        m_orderPreviewPage->setSending(false);
        showError(Failure{QStringLiteral("Echec de l'envoie du mail"), {}});
    });
    on(m_orderSending, &OrderSending::failed, [this](const Failure &failure) {
        m_orderPreviewPage->setSending(false);
        showError(failure);
    });
    on(m_orderSending, &OrderSending::maybeSent, [this](const Failure &failure) {
        m_orderPreviewPage->setSending(false);
        m_basket->setMaybeSentAt(QDateTime::currentDateTime());
        recordOrder(PastOrder::State::MaybeSent);
        showError({QStringLiteral("La commande a peut-être été envoyée. Vérifiez auprès de votre commercial avant de "
                                  "la renvoyer."),
                   failure.text + u'\n' + failure.details});
    });
}

void MainWindow::prepareOrder()
{
    if (m_basket->isEmpty())
        return;
    OrderDocumentInput order;
    order.customer = customerRecordOf(m_signIn->customerTable());
    order.bannerImageUrl = m_settings.orderBannerImageUrl;
    order.reference = m_basket->orderReference();
    if (m_basketPage->isAddressRowShown() && m_basket->deliveryAddressIndex() >= 0)
        order.delivery = m_addresses->chosen(m_basket->deliveryAddressIndex());
    order.lines = m_basket->lines();
    const QDateTime now = QDateTime::currentDateTime();
    m_basket->numberOrder(m_signIn->accountNumber(), now.date());
    m_order = makeOrderMail(std::move(order), m_signIn->accountNumber(), m_basket->orderNumber(),
                            m_settings.orderFallbackRecipient, now);
    m_previewOrigin = Page::Basket;
    showPage(Page::OrderPreview);
    m_orderPreviewPage->showOrder(m_order, !m_signIn->isGuest());
}

void MainWindow::sendOrder(const QString &sender)
{
    if (m_orderSending->isRunning())
        return;
    if (!senderAccepted(sender))
        return showError(Failure{QStringLiteral("Verifier votre adresse EMail"), {}});
    const QDateTime maybeSentAt = m_basket->maybeSentAt();
    if (maybeSentAt.isValid() && maybeSentAt.secsTo(QDateTime::currentDateTime()) < RepeatWarningSeconds) {
        m_dialogs->messageDialog(QStringLiteral("Cette commande a peut-être déjà été envoyée. L'envoyer quand même ?"),
                                 MsgDlgType::Confirmation, QMessageBox::Yes | QMessageBox::No, QMessageBox::No,
                                 [this, sender](QMessageBox::StandardButton button) {
                                     if (button == QMessageBox::Yes)
                                         startSending(sender);
                                 });
        return;
    }
    startSending(sender);
}

void MainWindow::startSending(const QString &sender)
{
    if (m_orderSending->isRunning())
        return;
    m_orderPreviewPage->setSending(true);
    m_orderSending->send(m_order, sender);
}

void MainWindow::orderSent()
{
    m_orderPreviewPage->setSending(false);
    recordOrder(PastOrder::State::Sent);
    m_basket->clearOrder();
    // Whoever has left the preview meanwhile stays where they went.
    if (currentPage() == Page::OrderPreview)
        showPage(Page::Categories);
    m_dialogs->messageDialog(QStringLiteral("Mail envoyé avec succès"), MsgDlgType::Information, QMessageBox::Ok,
                             QMessageBox::Ok, {});
}

void MainWindow::wireHistory()
{
    on(m_categoriesPage, &CategoriesPage::historyRequested, [this] { openHistory(); });
    on(m_historyPage, &HistoryPage::backRequested, [this] { showPage(Page::Categories); });
    on(m_orderPreviewPage, &OrderPreviewPage::reorderRequested, [this](qint64 id) { reorder(id); });
    on(m_reordering, &Reordering::checked, [this](const QString &report) {
        m_orderPreviewPage->setSending(false);
        openBasket();
        m_dialogs->showMessage(report);
    });
    on(m_historyPage, &HistoryPage::orderChosen, [this](qint64 id) {
        const PastOrder order = m_orderHistory->find(m_basketAccount, id);
        if (order.id == 0)
            return;
        m_previewOrigin = Page::History;
        showPage(Page::OrderPreview);
        m_orderPreviewPage->showSentOrder(order);
    });
}

void MainWindow::wireCatalogueSearch()
{
    on(m_categoriesPage, &CategoriesPage::catalogueSearchRequested,
       [this](const QString &typed) { searchCatalogue(typed); });
    on(m_searchResultsPage, &SearchResultsPage::backRequested, [this] {
        m_catalogueSearch->cancel();
        slideTo(Page::Categories);
    });
    on(m_searchResultsPage, &SearchResultsPage::articleChosen,
       [this](const Article &article) { openDetail(DetailOrigin::SearchResults, basketLineOf(article), -1); });
    on(m_catalogueSearch, &CategoryLists::listReceived,
       [this](Category category, const Catalogue::Articles &articles, const QDateTime &savedAt) {
           m_searchResultsPage->addList(category, articles, savedAt);
       });
    on(m_catalogueSearch, &CategoryLists::listMissing,
       [this](Category category, const Failure &) { m_searchResultsPage->addMissing(category); });
}

void MainWindow::searchCatalogue(const QString &typed)
{
    m_searchResultsPage->start(typed, int(AllCategories.size()));
    slideTo(Page::SearchResults);
    m_catalogueSearch->fetch(m_signIn->accountNumber(), m_signIn->isGuest() ? StockShown::Drawn : StockShown::Real,
                             {AllCategories.begin(), AllCategories.end()});
}

void MainWindow::reorder(qint64 orderId)
{
    if (m_reordering->isRunning() || !m_orderHistory)
        return;
    const PastOrder order = m_orderHistory->find(m_basketAccount, orderId);
    if (order.id == 0)
        return;
    m_orderPreviewPage->setSending(true);
    m_reordering->start(order, m_signIn->accountNumber(), m_signIn->isGuest() ? StockShown::Drawn : StockShown::Real);
}

void MainWindow::openHistory()
{
    std::vector<PastOrder> orders;
    if (m_orderHistory && !m_basketAccount.isEmpty()) {
        try {
            orders = m_orderHistory->list(m_basketAccount);
        } catch (const StorageError &error) {
            qWarning("order history: %s", error.what());
        }
    }
    m_historyPage->showOrders(orders);
    showPage(Page::History);
}

void MainWindow::recordOrder(PastOrder::State state)
{
    if (!m_orderHistory || m_basketAccount.isEmpty())
        return;
    PastOrder order;
    order.number = m_order.number;
    order.sentAt = QDateTime::currentDateTime();
    order.recipient = m_order.recipient;
    order.reference = m_basket->orderReference();
    order.address = m_basket->deliveryAddressText();
    order.total = m_basket->total();
    order.state = state;
    order.document = m_order.document;
    order.lines = m_basket->lines();
    try {
        m_orderHistory->record(m_basketAccount, order);
    } catch (const StorageError &error) {
        // The order went; only its copy on this computer is missing.
        qWarning("order history: %s", error.what());
    }
}

} // namespace solbargo
