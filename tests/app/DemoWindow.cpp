#include "DemoWindow.h"

#include "list/ItemListView.h"

#include <QLocale>
#include "widgets/ActivityIndicator.h"
#include "widgets/PictureShape.h"
#include "widgets/TabControl.h"

#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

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

DemoWindow::DemoWindow(int serverPort) : DemoWindow(demoSettings(serverPort)) {}

DemoWindow::DemoWindow(const DeploymentSettings &settings)
{
    m_form = std::make_unique<TFormMain>(settings);
    auto dialogs = std::make_unique<ScriptedDialogs>();
    m_dialogs = dialogs.get();
    m_form->setDialogs(std::move(dialogs));
    m_module = std::make_unique<TClientModule2>(settings);
    m_form->setClientModule(m_module.get());
    m_form->show();
    if (!QTest::qWaitForWindowExposed(m_form.get()))
        throw std::runtime_error("the window was never shown");
}

DemoWindow::~DemoWindow()
{
    m_form.reset();
}

void DemoWindow::signIn(const QString &login, const QString &password)
{
    m_form->Edit1->setText(login);
    m_form->edtPassword->setText(password);
    QTest::mouseClick(m_form->Button1, Qt::LeftButton);
}

bool DemoWindow::chooseCategory(const char *circle)
{
    m_form->TabControl1->SetActiveTab(m_form->TabItem3);
    QWidget *tile = m_form->findChild<QWidget *>(QLatin1String(circle));
    if (!tile)
        return false;
    QTest::mouseClick(tile, Qt::LeftButton, {}, tile->rect().center());
    return waitForList();
}

bool DemoWindow::waitForList()
{
    return QTest::qWaitFor([this] { return m_form->AniIndicator2->isHidden(); }, 30'000);
}

QStringList DemoWindow::shownReferences()
{
    QStringList references;
    ItemListModel &items = m_form->ListView1->items();
    for (int i = 0; i < items.count(); ++i)
        references << items.item(i).text(u"Text2");
    return references;
}

int DemoWindow::indexOf(const QString &reference)
{
    return int(shownReferences().indexOf(reference));
}

void DemoWindow::tapItem(int index, QPoint offset)
{
    tapItem(m_form->ListView1, index, offset);
}

void DemoWindow::tapItem(ItemListView *list, int index, QPoint offset)
{
    QListView *view = list->view();
    const QModelIndex row = list->items().index(index);
    view->scrollTo(row, QAbstractItemView::PositionAtTop);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(row).topLeft() + offset);
}

bool DemoWindow::waitForAddresses()
{
    return QTest::qWaitFor([this] { return m_form->FDMemTableAddrLiv.Active(); }, 30'000);
}

bool DemoWindow::addToBasket(const QString &reference, int quantity)
{
    const int index = indexOf(reference);
    if (index < 0)
        return false;
    tapItem(index, {230, 70}); // the basket icon
    if (m_form->TabControl1->tabIndex() != 3)
        return false;
    m_form->SpinBox1->setValue(quantity);
    QTest::mouseClick(m_form->CornerButton1, Qt::LeftButton);
    return m_form->TabControl1->tabIndex() == 2;
}

void DemoWindow::openBasket()
{
    m_form->TabControl1->SetActiveTab(m_form->TabItem3);
    QTest::mouseClick(m_form->Circle9, Qt::LeftButton, {}, m_form->Circle9->rect().center());
}

int unusedLoopbackPort()
{
    // The port the system picks for a socket that is closed again at once.
    const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ::bind(socket, reinterpret_cast<sockaddr *>(&address), sizeof address);
    ::getsockname(socket, reinterpret_cast<sockaddr *>(&address), &length);
    ::close(socket);
    return ntohs(address.sin_port);
}

void typeInto(QWidget *field, const QString &text)
{
    // QTest's own typing knows only the keys of an ASCII keyboard.
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(field, &press);
        QCoreApplication::sendEvent(field, &release);
    }
}

void DemoFixture::startServer()
{
    m_home = std::make_unique<QTemporaryDir>();
    qputenv("HOME", m_home->path().toLocal8Bit());
    m_server = std::make_unique<solbargo::demo::test::DemoServerProcess>();
}

void DemoFixture::openWindow()
{
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    m_window = std::make_unique<DemoWindow>(m_server->port());
}

QStringList DemoFixture::outbox() const
{
    return QDir(m_server->outboxPath()).entryList({QStringLiteral("*.eml")}, QDir::Files, QDir::Name);
}

std::optional<solbargo::testing::Mime> DemoFixture::onlyNewMail(const QStringList &before) const
{
    QStringList added = outbox();
    for (const QString &name : before)
        added.removeAll(name);
    if (added.size() != 1)
        return std::nullopt;
    QFile eml(QDir(m_server->outboxPath()).filePath(added[0]));
    if (!eml.open(QIODevice::ReadOnly))
        return std::nullopt;
    return solbargo::testing::Mime::parse(eml.readAll());
}

void DemoFixture::closeWindow()
{
    m_window.reset();
    QLocale::setDefault(QLocale::c());
}
