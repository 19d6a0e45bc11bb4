// A server that takes the request and never answers: while the window waits for it, it
// keeps drawing and answering, a second tap on the same action does nothing, and once the
// time-out fires the outcome is the one every other failure of that call has (for a send:
// the order may have gone).

#include "FaultyServerProcess.h"
#include "app/list/ItemListView.h"
#include "app/widgets/ActivityIndicator.h"
#include "app/widgets/ImageView.h"
#include "tests/app/DemoWindow.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTest>

#include <memory>

using namespace solbargo;

namespace {

constexpr int TotalTimeoutMs = 3'000;
const QString TimedOut = QStringLiteral("Le serveur met trop de temps à répondre. Réessayez dans un instant.");
const QString MaybeSent =
    QStringLiteral("La commande a peut-être été envoyée. Vérifiez auprès de votre commercial avant de la renvoyer.");

} // namespace

class SilentServerTest : public QObject {
    Q_OBJECT

public:
    static void initMain() { findTheBrowserPlugin(); }

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void signIn();
    void detailPhoto();
    void sendingTheOrder();

private:
    // True when the widget's picture changes while it is shown: it is being redrawn.
    static bool keepsDrawing(QWidget *widget);
    void browseCables();

    std::unique_ptr<QTemporaryDir> m_home;
    std::unique_ptr<demo::test::DemoServerProcess> m_server;
    std::unique_ptr<FaultyServerProcess> m_faulty;
    std::unique_ptr<DemoWindow> m_window;
};

void SilentServerTest::initTestCase()
{
    m_server = std::make_unique<demo::test::DemoServerProcess>();
    m_faulty = std::make_unique<FaultyServerProcess>(m_server->port());
}

void SilentServerTest::init()
{
    m_home = std::make_unique<QTemporaryDir>();
    useHomeFolder(m_home->path());
    DeploymentSettings settings = demoSettings(m_faulty->port());
    settings.totalTimeoutMs = TotalTimeoutMs;
    m_window = std::make_unique<DemoWindow>(settings);
}

void SilentServerTest::cleanup()
{
    m_window.reset();
    m_faulty->clearFaults();
}

bool SilentServerTest::keepsDrawing(QWidget *widget)
{
    // It moves while the call is still in flight, however slowly this machine draws.
    const QImage before = widget->grab().toImage();
    bool moved = false;
    const bool over = QTest::qWaitFor(
        [&] {
            moved = !widget->isHidden() && widget->grab().toImage() != before;
            return moved || widget->isHidden();
        },
        TotalTimeoutMs + 7'000);
    return over && moved;
}

void SilentServerTest::browseCables()
{
    m_window->signIn(QStringLiteral("rbs-achats"), QStringLiteral("Fibre2024"));
    QVERIFY(m_window->chooseCategory(Category::NetworkCable));
}

void SilentServerTest::signIn()
{
    m_faulty->setFault(QStringLiteral("Get_ClientArticlesUserNames"), QStringLiteral("silent"));
    auto *login = m_window->find<QLineEdit>("loginEdit");
    login->setText(QStringLiteral("rbs-achats"));
    m_window->find<QLineEdit>("passwordEdit")->setText(QStringLiteral("Fibre2024"));
    m_window->tap("signInButton");
    // Had the tap waited for the server, the call would be over by now.
    QVERIFY2(!m_window->find("loginActivityIndicator")->isHidden() && m_window->dialogs().shown.isEmpty(),
             "the tap returned only once the call was over");

    QVERIFY(keepsDrawing(m_window->find("loginActivityIndicator")));
    m_window->tap("signInButton");
    m_window->tap("guestLink");
    typeInto(login, QStringLiteral("-2"));
    QCOMPARE(login->text(), QStringLiteral("rbs-achats-2"));

    QVERIFY(m_window->settle(TotalTimeoutMs + 7'000));
    // One call, one message: the second tap and the guest link did nothing.
    QCOMPARE(m_window->dialogs().shown.size(), 1);
    QCOMPARE(m_window->dialogs().shown.first().text, TimedOut);
    QCOMPARE(m_window->page(), Page::Login);
}

void SilentServerTest::detailPhoto()
{
    browseCables();
    m_faulty->setFault(QStringLiteral("GetPhoto"), QStringLiteral("silent"));
    const QString first = m_window->shownReferences().value(0);
    m_window->tapArticle(0, tapAt::ArticleBasket);
    QCOMPARE(m_window->page(), Page::ArticleDetail);
    QCOMPARE(m_window->find<QLabel>("referenceLabel")->text(), first);

    QVERIFY(keepsDrawing(m_window->find("photoBusyIndicator")));
    auto *quantity = m_window->find<QSpinBox>("quantitySpinBox");
    quantity->setFocus();
    QTest::keyClick(quantity, Qt::Key_Up);
    QCOMPARE(quantity->value(), 2);

    // Leaving is allowed; the late photo does not bring the page back.
    m_window->tap("detailBackButton");
    QVERIFY(m_window->settle(TotalTimeoutMs + 7'000));
    QCOMPARE(m_window->page(), Page::ArticleList);
    QVERIFY(m_window->dialogs().shown.isEmpty());

    // The same article again, the server well: its photo shows.
    m_faulty->clearFaults();
    m_window->tapArticle(0, tapAt::ArticleBasket);
    QVERIFY(m_window->settle());
    auto *photo = m_window->find<ImageView>("articlePhoto");
    QVERIFY(!photo->picture().isNull());
    QVERIFY(photo->picture().cacheKey() != sharedPicture(Picture::CameraCrossed).cacheKey());

    // Silent once more and waited for: the photo seen just before, kept on this computer.
    const QImage seen = photo->picture().toImage();
    m_faulty->setFault(QStringLiteral("GetPhoto"), QStringLiteral("silent"));
    m_window->tap("detailBackButton");
    QVERIFY(m_window->settle());
    m_window->tapArticle(0, tapAt::ArticleBasket);
    QVERIFY(m_window->settle(TotalTimeoutMs + 7'000));
    QCOMPARE(photo->picture().toImage(), seen);
    QVERIFY(m_window->find("photoBusyIndicator")->isHidden());
}

void SilentServerTest::sendingTheOrder()
{
    browseCables();
    const QString reference = m_window->shownReferences().value(0);
    QVERIFY(m_window->addToBasket(reference, 2));
    m_window->openBasket();
    m_window->order();
    QCOMPARE(m_window->page(), Page::OrderPreview);
    m_faulty->setFault(QStringLiteral("EmailSmtp"), QStringLiteral("silent"));
    auto *sender = m_window->find<QLineEdit>("senderEmailEdit");
    sender->setText(QStringLiteral("acheteur@client.example"));

    m_window->tap("sendButton");
    QVERIFY(keepsDrawing(m_window->find("sendingBusyIndicator")));
    m_window->tap("sendButton");
    typeInto(sender, QStringLiteral("x"));
    QCOMPARE(sender->text(), QStringLiteral("acheteur@client.examplex"));

    QVERIFY(m_window->settle(TotalTimeoutMs + 7'000));
    QCOMPARE(m_window->dialogs().shown.size(), 1);
    QCOMPARE(m_window->dialogs().shown.first().text, MaybeSent);
    QVERIFY(m_window->dialogs().shown.first().details.startsWith(TimedOut));
    QCOMPARE(m_window->page(), Page::OrderPreview);
    QVERIFY(m_window->find("sendingBusyIndicator")->isHidden());
    QCOMPARE(m_window->basketList()->items().count(), 1);
}

QTEST_MAIN(SilentServerTest)
#include "SilentServerTest.moc"
