/*
 * Drives the application's main window inside a test process, mostly with clicks and key events on
 * controls looked up by object name, and reads results back from the window's own widgets and
 * models. The larger steps are chains: a tap, then settle(), which runs the event loop until
 * remote calls and page slides have ended, then a look at the current page or list. DemoFixture
 * puts a server, a home folder and a window under each test. The server must be running before a
 * window is made, because the window is given its port, and the folder variables are set before
 * the window too.
 */
#include "DemoWindow.h"

#include "app/list/ItemListView.h"
#include "app/pages/ItemLayouts.h"
#include "app/widgets/ActivityIndicator.h"
#include "app/widgets/CategoryTile.h"
#include "app/widgets/PageStack.h"
#include "app/widgets/PictureShape.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QLocale>
#include <QSpinBox>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <stdexcept>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace solbargo;

DeploymentSettings demoSettings(int serverPort)
{
    DeploymentSettings settings;
    settings.host = QStringLiteral("127.0.0.1");
    settings.port = serverPort;
    settings.connectTimeoutMs = 5'000;
    settings.totalTimeoutMs = 30'000;
    settings.guestLogin = QLatin1String(demo::test::kGuestLogin);
    settings.guestPassword = QLatin1String(demo::test::kGuestPassword);
    settings.technicalSheetFolderUrl = QLatin1String(DemoWindow::SheetFolder);
    return settings;
}

DemoWindow::DemoWindow(int serverPort) : DemoWindow(demoSettings(serverPort))
{
}

DemoWindow::DemoWindow(const DeploymentSettings &settings)
{
    m_window = std::make_unique<MainWindow>(settings);
    auto dialogs = std::make_unique<ScriptedDialogs>();
    // Taken before the move below, which leaves the unique_ptr empty. The window owns the dialogs
    // from then on, so this pointer is good only as long as the window lives.
    m_dialogs = dialogs.get();
    m_window->setDialogs(std::move(dialogs));
    m_module = std::make_unique<TClientModule2>(settings);
    m_window->setClientModule(m_module.get());
    m_window->show();
    if (!QTest::qWaitForWindowExposed(m_window.get()))
        throw std::runtime_error("the window was never shown");
    // The pages past the login page are built once the window has painted itself.
    if (!QTest::qWaitFor([this] { return m_window->findChild<QWidget *>(QStringLiteral("categoriesPage")); }))
        throw std::runtime_error("the window's other pages were never built");
}

DemoWindow::~DemoWindow()
{
    // The window was given a plain pointer to the module, so it has to be gone while the module
    // still exists.
    m_window.reset();
}

void DemoWindow::tap(QWidget *widget)
{
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
}

void DemoWindow::tap(const char *name)
{
    tap(find(name));
}

void DemoWindow::type(const char *field, const QString &text)
{
    auto *edit = find<QLineEdit>(field);
    edit->clear();
    // Sent as key events rather than with setText(), so the field reports them through textEdited
    // as it does for a user's typing.
    typeInto(edit, text);
}

bool DemoWindow::settle(int timeoutMs)
{
    // qWaitFor() handles events between its checks, which is what lets replies and animations
    // advance. It returns as soon as both conditions hold, so an idle window costs no waiting.
    const bool settled = QTest::qWaitFor(
        [this] { return !m_window->remoteCallsRunning() && !find<PageStack>("pageStack")->isSliding(); }, timeoutMs);
    // The outcome of a finished call arrives as a queued call.
    QCoreApplication::processEvents();
    return settled;
}

void DemoWindow::signIn(const QString &login, const QString &password)
{
    find<QLineEdit>("loginEdit")->setText(login);
    find<QLineEdit>("passwordEdit")->setText(password);
    tap("signInButton");
    // A timeout only leaves a warning here. The caller learns the outcome from page() or from the
    // dialogs that were shown.
    if (!settle())
        qWarning("the sign-in did not settle");
}

void DemoWindow::continueAsGuest()
{
    tap("guestLink");
    if (!settle())
        qWarning("the guest access did not settle");
}

void DemoWindow::backToCategories()
{
    // One Escape for each step back, four at most, and none when the categories page is already
    // current. If four are not enough the loop simply ends, so a caller that depends on the page
    // has to check it.
    for (int step = 0; step < 4 && page() != Page::Categories; ++step) {
        QTest::keyClick(m_window.get(), Qt::Key_Escape);
        if (!settle())
            return;
    }
}

bool DemoWindow::chooseCategory(Category category)
{
    backToCategories();
    for (CategoryTile *tile : m_window->findChildren<CategoryTile *>()) {
        // The tile is recognised by the caption it displays, so both texts must be in the same
        // language. Without a match nothing is tapped and the result is false.
        if (tile->caption()->text() == categoryCaption(category)) {
            tap(tile->circle());
            return settle() && waitForList();
        }
    }
    return false;
}

bool DemoWindow::waitForList()
{
    // isHidden() is true only once the indicator itself has been hidden. An indicator that is
    // merely out of sight because its page is not shown does not count as stopped.
    return QTest::qWaitFor([this] { return find<ActivityIndicator>("articleListBusyIndicator")->isHidden(); }, 30'000);
}

ItemListView *DemoWindow::articleList() const
{
    return find<ItemListView>("articleList");
}

ItemListView *DemoWindow::basketList() const
{
    return find<ItemListView>("basketList");
}

QStringList DemoWindow::shownReferences() const
{
    QStringList references;
    ItemListModel &items = articleList()->items();
    for (int i = 0; i < items.count(); ++i)
        references << items.item(i).text(ArticlePart::Reference);
    return references;
}

int DemoWindow::indexOf(const QString &reference) const
{
    return int(shownReferences().indexOf(reference));
}

void DemoWindow::tapItem(ItemListView *list, int index, QPoint offset)
{
    QListView *view = list->view();
    const QModelIndex row = list->items().index(index);
    // Scrolling comes first because visualRect() is relative to the viewport and changes with the
    // scroll position. The rectangle is asked for again afterwards, since an item near the end of
    // the list may not reach the top. For a rectangle starting at (0, 40), an offset of (20, 68)
    // clicks at (20, 108).
    view->scrollTo(row, QAbstractItemView::PositionAtTop);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(row).topLeft() + offset);
}

bool DemoWindow::addToBasket(const QString &reference, int quantity)
{
    const int index = indexOf(reference);
    if (index < 0)
        return false;
    tapArticle(index, tapAt::ArticleBasket);
    // Read right after the click, without settle(): the detail page has to be current by the time
    // the click has been handled.
    if (page() != Page::ArticleDetail)
        return false;
    find<QSpinBox>("quantitySpinBox")->setValue(quantity);
    tap("addToBasketButton");
    return settle() && page() == Page::ArticleList;
}

void DemoWindow::openBasket()
{
    backToCategories();
    tap("basketButton");
}

void DemoWindow::order()
{
    tap("orderButton");
    // A failing QVERIFY returns from the function it stands in, here just the lambda. The test is
    // marked as failed, but order() still returns normally to its caller.
    [&] { QVERIFY(settle()); }();
}

QString DemoWindow::previewText(const QString &awaited)
{
    // findChild() instead of find(), which would end the program: having no preview is a valid
    // state and gives an empty text.
    auto *preview = m_window->findChild<QWebEngineView *>(QStringLiteral("orderPreview"));
    return preview ? shownText(preview->page(), awaited) : QString();
}

QString shownText(QWebEnginePage *page, const QString &awaited)
{
    QString text;
    // Asked again until the document is in: its load may still be under way.
    (void)QTest::qWaitFor(
        [&] {
            bool answered = false;
            page->toPlainText([&](const QString &plain) {
                text = plain;
                answered = true;
            });
            (void)QTest::qWaitFor([&] { return answered; }, 10'000);
            // Both texts must be present. An empty `awaited` is contained in any string, so by
            // default the closing word alone decides.
            return text.contains(QStringLiteral("Cordialement")) && text.contains(awaited);
        },
        30'000);
    // After a timeout this is the last text received, so a caller's comparison shows what the page
    // really held.
    return text;
}

int unusedLoopbackPort()
{
    // The port the system picks for a socket that is closed again at once.
    const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
    // Zeroed, so the port is 0, which asks bind() to choose a free one. getsockname() then writes
    // the chosen port into the same structure.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ::bind(socket, reinterpret_cast<sockaddr *>(&address), sizeof address);
    ::getsockname(socket, reinterpret_cast<sockaddr *>(&address), &length);
    ::close(socket);
    // The port is stored in network byte order. Port 50000 is 0xC350, which a little-endian
    // machine would read as 0x50C3, or 20675, without this conversion.
    return ntohs(address.sin_port);
}

void useHomeFolder(const QString &path)
{
    qputenv("HOME", path.toLocal8Bit());
    // The XDG variables win over the defaults derived from HOME, so changing HOME alone would
    // leave inherited values pointing at the real user's folders.
    qputenv("XDG_DATA_HOME", (path + QStringLiteral("/.local/share")).toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (path + QStringLiteral("/.config")).toLocal8Bit());
    qputenv("XDG_CACHE_HOME", (path + QStringLiteral("/.cache")).toLocal8Bit());
}

void typeInto(QWidget *field, const QString &text)
{
    // QTest's own typing knows only the keys of an ASCII keyboard.
    for (const QChar c : text) {
        // The field inserts the event's text and needs no key code, so "é" goes in like any other
        // letter. sendEvent() delivers at once and does not take ownership, which is why the
        // events can live on the stack.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(field, &press);
        QCoreApplication::sendEvent(field, &release);
    }
}

void DemoFixture::startServer()
{
    m_server = std::make_unique<solbargo::demo::test::DemoServerProcess>(solbargo::demo::test::sharedServerArguments());
}

void DemoFixture::init()
{
    // Replacing the pointer deletes the previous test's folder, whose window cleanup() has already
    // closed.
    m_home = std::make_unique<QTemporaryDir>();
    useHomeFolder(m_home->path());
    openWindow();
}

void DemoFixture::openWindow()
{
    // A default-constructed QLocale takes the default in force at that moment, so this precedes
    // the building of the window.
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    m_window = std::make_unique<DemoWindow>(m_server->port());
}

QStringList DemoFixture::outbox() const
{
    return solbargo::testing::mailFiles(m_server->outboxPath());
}

std::optional<solbargo::testing::Mime> DemoFixture::onlyNewMail(const QStringList &before) const
{
    return solbargo::testing::onlyNewMail(m_server->outboxPath(), before);
}

void DemoFixture::closeWindow()
{
    m_window.reset();
    QLocale::setDefault(QLocale::c());
}
