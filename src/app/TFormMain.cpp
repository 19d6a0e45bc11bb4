/*
 * Sets up the application window and holds the services its handlers share. The constructor builds
 * the pages, connects their controls, then runs FormCreate and FormResize by hand. Clicks and taps
 * registered through onClick and onTap pass through runGuarded, which turns an exception into an
 * error dialog. Remote work goes through startTask, whose futures in m_tasks let the window report
 * running work and wait for it on destruction.
 */
#include "TFormMain.h"

#include "CategoryGridSize.h"
#include "LocationSensor.h"
#include "Pictures.h"
#include "RememberedLogin.h"
#include "RestErrorReport.h"
#include "TClientModule2.h"
#include "TGeocoder.h"
#include "dialogs/MessageBoxDialogs.h"
#include "u_urlOpen.h"
#include "widgets/PictureShape.h"
#include "widgets/TabControl.h"
#include "widgets/TapFilter.h"

#include <QAbstractButton>
#include <QFile>
#include <QLineEdit>
#include <QScreen>
#include <QThreadPool>
#include <QVariantAnimation>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <stdexcept>

namespace solbargo {

namespace {

constexpr QSize ClientSize(380, 640);

} // namespace

TFormMain::TFormMain(DeploymentSettings settings, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                          | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      m_settings(std::move(settings)),
      m_dialogs(std::make_unique<MessageBoxDialogs>(this))
{
    setObjectName(QStringLiteral("FormMain"));
    setWindowTitle(QStringLiteral("Solbargo"));
    setWindowIcon(sharedIcon(Picture::LogoMark));
    setFixedSize(ClientSize);
    applyStyle();

    Layout1 = new QWidget(this);
    Layout1->setObjectName(QStringLiteral("Layout1"));
    Layout1->setGeometry(rect());
    TabControl1 = new TabControl(Layout1);
    TabControl1->setObjectName(QStringLiteral("TabControl1"));
    TabControl1->setGeometry(Layout1->rect());

    // In page index order, which is not the order of the names.
    buildLoginPage();
    buildCategoriesPage();
    buildArticleListPage();
    buildDetailPage();
    buildBasketPage();
    buildMailPage();
    for (QWidget *page : {TabItem1, TabItem3, TabItem2, TabItem4, TabItem5, TabItem6})
        TabControl1->addTab(page);
    connectBasketHandlers();
    connectAddressHandlers();
    connectOrderHandlers();
    // FormCreate switches this sensor off, so it has to exist before the guarded block below.
    makeLocationSensor();
    // The page the window was designed on; creation moves to the login page.
    TabControl1->SetActiveTab(TabItem4);

    // Centres the window by subtracting its own centre from the screen's: on a free area of 1920 x
    // 1080 at the origin, (959, 539) minus (189, 319) puts the top left corner at (770, 220).
    if (const QScreen *screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());

    // A failure here is shown as a message and the window still comes into being; m_dialogs
    // already exists, as the initialiser list made it.
    runGuarded([this] {
        FormCreate();
        FormResize();
    });
}

// Blocks until the running tasks end. Calls they have queued to the window are then discarded by
// Qt together with it.
TFormMain::~TFormMain()
{
    // A task still under way would hand its outcome to a window that is gone.
    for (QFuture<void> &task : m_tasks)
        task.waitForFinished();
    // So would a geocoder still looking for an address.
    if (FGeocoder)
        TGeocoder::setOnGeocodeReverse({});
}

void TFormMain::applyStyle()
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

void TFormMain::setDialogs(std::unique_ptr<MessageDialogs> dialogs)
{
    // The former object is destroyed here, so a reference taken earlier from dialogs() is no
    // longer valid. The new one must not be null, since dialogs() dereferences it.
    m_dialogs = std::move(dialogs);
}

void TFormMain::ReportRestError(TDSRestConnection &connection, const QString &operation,
                                const TDSRestProtocolException &error)
{
    dialogs().showMessage(ReportRestErrorText(connection, operation, error));
}

// Qt does not support exceptions leaving a slot, so handlers run inside this. A throw skips the
// rest of the handler, but whatever it had already changed stays changed.
void TFormMain::runGuarded(const std::function<void()> &handler)
{
    try {
        handler();
    } catch (...) {
        showError(std::current_exception());
    }
}

TServerMethods1Client &TFormMain::serverMethods()
{
    // Inside a guarded handler this ends as an error dialog. loadListPhoto asks for the client
    // before it starts the indicator, so a throw here leaves no indicator turning.
    if (!ClientModule2)
        throw std::logic_error("the window has no connection to the server yet");
    return *ClientModule2->ServerMethods1Client();
}

void TFormMain::startTask(std::function<void()> work)
{
    // Finished futures are dropped first so that the list does not grow with each call. m_tasks
    // has no lock: use it from the window's thread only.
    std::erase_if(m_tasks, [](const QFuture<void> &task) { return task.isFinished(); });
    m_tasks.push_back(QtConcurrent::run(QThreadPool::globalInstance(), std::move(work)));
}

bool TFormMain::backgroundWorkRunning() const
{
    return std::any_of(m_tasks.begin(), m_tasks.end(), [](const QFuture<void> &task) { return !task.isFinished(); });
}

void TFormMain::showError(std::exception_ptr error)
{
    QString message;
    // Rethrowing is the way to reach the exception behind the pointer; its text is read as UTF-8.
    try {
        std::rethrow_exception(error);
    } catch (const std::exception &e) {
        message = QString::fromUtf8(e.what());
    } catch (...) {
        message = QStringLiteral("Erreur inconnue");
    }
    m_dialogs->messageDialog(message, MsgDlgType::Error, QMessageBox::Ok, QMessageBox::Ok, {});
}

void TFormMain::onClick(QAbstractButton *button, Handler handler)
{
    // The button and handler are captured by value because the connection outlives this call; the
    // inner lambda may use references, as it runs at once.
    connect(button, &QAbstractButton::clicked, this,
            [this, button, handler] { runGuarded([&] { (this->*handler)(button); }); });
}

void TFormMain::onTap(QWidget *widget, Handler handler)
{
    // The handler receives the tapped widget as its sender, not the filter that noticed the tap.
    connect(TapFilter::attach(widget), &TapFilter::tapped, this,
            [this, widget, handler] { runGuarded([&] { (this->*handler)(widget); }); });
}

void TFormMain::resizeEvent(QResizeEvent *)
{
    runGuarded([this] { FormResize(); });
}

void TFormMain::FormCreate()
{
    FGeocoder.reset();
    LocationSensor1->setActive(false);
    // The login page, whatever page the window was left on at design.
    TabControl1->First();
    Circle3->hide();
    if (const std::optional<QString> login = readRememberedLogin(rememberedLoginPath()))
        Edit1->setText(*login);
    Circle9->show();
}

void TFormMain::FormResize()
{
    // The window's outer size, frame included, as the rule was written for.
    const QRect outer = frameGeometry();
    const QSize grid =
        categoryGridSize(outer.width(), outer.height(), Layout5->height(), Layout6->height()).toSize();
    // Centres the grid across the page, directly below Layout5: a grid 300 wide on a page 380 wide
    // starts at x = 40.
    GridPanelLayout1->setGeometry((TabItem3->width() - grid.width()) / 2, Layout5->height(), grid.width(),
                                  grid.height());
}

void TFormMain::restartBanner()
{
    // Starting an animation that is already running does nothing in Qt, so it is stopped first.
    // With a frame 380 wide and a banner 500 wide, the value runs from 381 to -500.
    FloatAnimation1->stop();
    FloatAnimation1->setEndValue(double(-Rectangle2->width()));
    FloatAnimation1->setStartValue(double(frameGeometry().width() + 1));
    FloatAnimation1->start();
}

void TFormMain::Button3Click(QObject *)
{
    TabControl1->Previous();
}

void TFormMain::Button5Click(QObject *)
{
    // A fixed destination, unlike Button3Click, which leaves the choice of page to the tab
    // control.
    TabControl1->SetActiveTab(TabItem3);
}

void TFormMain::Button6Click(QObject *)
{
    TabControl1->SetActiveTab(TabItem5);
}

void TFormMain::Label2Click(QObject *)
{
    tUrlOpen::Open(m_settings.presentationVideoUrl);
}

void TFormMain::Label3Click(QObject *)
{
    tUrlOpen::Open(m_settings.webSiteUrl);
}

void TFormMain::Label11Click(QObject *)
{
    tUrlOpen::Open(m_settings.contactFormUrl);
}

} // namespace solbargo
