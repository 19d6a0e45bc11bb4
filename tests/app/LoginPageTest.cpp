// Signing in against the real demo server, as a customer and as the guest, as a user does.

#include "DemoWindow.h"
#include "app/widgets/ActivityIndicator.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QVariantAnimation>

#include <memory>

using namespace solbargo;

// One server process serves the whole run, while init() and cleanup() give each test a home folder
// and a window of its own. What a test writes to the settings file therefore never reaches the
// next one.
class LoginPageTest : public QObject {
    Q_OBJECT

public:
    // QTEST_MAIN runs this hook before it constructs the application object; initTestCase() would
    // run only after that.
    static void initMain() { findTheBrowserPlugin(); }

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void customerSignIn_data();
    void customerSignIn();
    void returnInThePasswordSignsIn();
    void refusedSignIn_data();
    void refusedSignIn();
    void rememberedLoginShownAtTheNextStart();
    void guestAccess();
    void unreachableServerIsShownAndNothingChanges();

private:
    QString settingsFile() const { return m_home->filePath(QStringLiteral("SolbargoSetting.txt")); }
    QByteArray settingsBytes() const;

    // Declared in the order of need: were cleanup() not to run, members would still be destroyed
    // in reverse, the window first and the server last.
    std::unique_ptr<demo::test::DemoServerProcess> m_server;
    std::unique_ptr<QTemporaryDir> m_home;
    std::unique_ptr<DemoWindow> m_window;
};

void LoginPageTest::initTestCase()
{
    m_server = std::make_unique<demo::test::DemoServerProcess>(demo::test::sharedServerArguments());
}

void LoginPageTest::init()
{
    // Each test starts from a home folder without a settings file.
    m_home = std::make_unique<QTemporaryDir>();
    // The folder must be set before the window is built, because a new window already shows the
    // login remembered there.
    useHomeFolder(m_home->path());
    m_window = std::make_unique<DemoWindow>(m_server->port());
}

void LoginPageTest::cleanup()
{
    // The window goes first, so that it does not outlive the folder its settings file lies in.
    m_window.reset();
    m_home.reset();
}

QByteArray LoginPageTest::settingsBytes() const
{
    QFile file(settingsFile());
    // The marker keeps a missing file apart from an empty one, and shows up as such in a failed
    // QCOMPARE.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<no file>");
}

void LoginPageTest::customerSignIn_data()
{
    QTest::addColumn<QString>("login");
    QTest::addColumn<QString>("password");
    QTest::newRow("as typed") << "rbs-achats"
                              << "Fibre2024";
    // The other tests sign in with "Soleil06"; here each letter has its case swapped and the
    // sign-in must still succeed.
    QTest::newRow("letters a to z in the other case") << "riviera"
                                                      << "sOLEIL06";
    QTest::newRow("all capitals") << "dupont"
                                  << "VOLT-42";
}

void LoginPageTest::customerSignIn()
{
    QFETCH(QString, login);
    QFETCH(QString, password);
    auto *banner = m_window->find<QVariantAnimation>("bannerAnimation");

    m_window->signIn(login, password);

    QVERIFY(m_window->dialogs().shown.isEmpty());
    QCOMPARE(m_window->page(), Page::Categories);
    // The file must hold the login's bytes and nothing more: no password, no line end.
    QCOMPARE(settingsBytes(), login.toLatin1());
    QVERIFY2(m_window->find<QLineEdit>("passwordEdit")->text().isEmpty(), "the password does not stay in the window");
    // The run starts one pixel beyond the window's frame and ends at -380; a frame 400 wide gives
    // a start of 401.
    QCOMPARE(banner->startValue().toDouble(), double(m_window->window().frameGeometry().width() + 1));
    QCOMPARE(banner->endValue().toDouble(), -380.0);
    QCOMPARE(banner->state(), QAbstractAnimation::Running);
    // Running alone would also hold for an animation near its end; being in the first half shows
    // that it started recently.
    QVERIFY(banner->currentTime() < banner->duration() / 2);
}

void LoginPageTest::returnInThePasswordSignsIn()
{
    typeInto(m_window->find("loginEdit"), QStringLiteral("dupont"));
    auto *password = m_window->find<QLineEdit>("passwordEdit");
    typeInto(password, QStringLiteral("Volt-42"));
    QTest::keyClick(password, Qt::Key_Return);
    QVERIFY(m_window->settle());
    QCOMPARE(m_window->page(), Page::Categories);
}

void LoginPageTest::refusedSignIn_data()
{
    QTest::addColumn<QString>("login");
    QTest::addColumn<QString>("password");
    // Each row is one small step from a valid pair: "Volt-4" is the beginning of "Volt-42", and
    // "dupont " must not be trimmed into a known login.
    QTest::newRow("wrong password") << "dupont"
                                    << "Volt-43";
    QTest::newRow("password cut short") << "dupont"
                                        << "Volt-4";
    QTest::newRow("unknown login") << "personne"
                                   << "Volt-42";
    QTest::newRow("login with a trailing space") << "dupont "
                                                 << "Volt-42";
}

void LoginPageTest::refusedSignIn()
{
    QFETCH(QString, login);
    QFETCH(QString, password);
    // Removed after the window was built, so that the last check speaks of the refused sign-in
    // alone.
    QFile::remove(settingsFile());
    // A widget has the focus only in an active window, which the hasFocus() check below relies on.
    m_window->window().activateWindow();

    m_window->signIn(login, password);

    QCOMPARE(m_window->dialogs().shown.size(), 1);
    // A copy, since answer() takes the dialog off the list.
    const ScriptedDialogs::Shown dialog = m_window->dialogs().shown.first();
    QCOMPARE(dialog.text, QStringLiteral("Les identifiants sont éronnés"));
    QCOMPARE(dialog.kind, MessageKind::Error);
    QVERIFY(!dialog.plain);
    // The fields are emptied only once the dialog is closed.
    auto *loginEdit = m_window->find<QLineEdit>("loginEdit");
    QCOMPARE(loginEdit->text(), login);
    m_window->dialogs().answer(QMessageBox::Ok);
    QVERIFY(loginEdit->text().isEmpty());
    QVERIFY(m_window->find<QLineEdit>("passwordEdit")->text().isEmpty());
    // Focus may come back only once events have been processed, hence the retry instead of a
    // single check.
    QTRY_VERIFY(loginEdit->hasFocus());
    QCOMPARE(m_window->page(), Page::Login);
    QVERIFY(!QFile::exists(settingsFile()));
}

void LoginPageTest::rememberedLoginShownAtTheNextStart()
{
    m_window->signIn(QStringLiteral("riviera"), QStringLiteral("Soleil06"));
    QCOMPARE(settingsBytes(), QByteArray("riviera"));
    // With the first window gone, the login can reach the next one only through what was stored.
    m_window.reset();

    DemoWindow next(m_server->port());
    QCOMPARE(next.find<QLineEdit>("loginEdit")->text(), QStringLiteral("riviera"));
    QVERIFY(next.find<QLineEdit>("passwordEdit")->text().isEmpty());
    QCOMPARE(next.page(), Page::Login);
}

void LoginPageTest::guestAccess()
{
    // The guest's way in neither checks this text nor clears it, unlike a refused sign-in.
    m_window->find<QLineEdit>("loginEdit")->setText(QStringLiteral("quelqu'un"));
    m_window->continueAsGuest();

    QVERIFY(m_window->dialogs().shown.isEmpty());
    QCOMPARE(m_window->page(), Page::Categories);
    QVERIFY2(!QFile::exists(settingsFile()), "guest access writes no settings file");
    QCOMPARE(m_window->find<QLineEdit>("loginEdit")->text(), QStringLiteral("quelqu'un"));
}

void LoginPageTest::unreachableServerIsShownAndNothingChanges()
{
    // A second window, on a port where nothing answers; it shares the home folder of the one
    // init() built, so settingsFile() still points to the right place.
    DemoWindow window(unusedLoopbackPort());
    for (const char *button : {"signInButton", "guestLink"}) {
        // Cleared on each pass, so that the count of one covers this button alone.
        window.dialogs().shown.clear();
        window.find<QLineEdit>("loginEdit")->setText(QStringLiteral("dupont"));
        window.find<QLineEdit>("passwordEdit")->setText(QStringLiteral("Volt-42"));
        window.tap(button);
        QVERIFY(window.settle());
        QCOMPARE(window.dialogs().shown.size(), 1);
        QCOMPARE(window.dialogs().shown.first().kind, MessageKind::Error);
        // A short sentence that says what to do; the library's words in the details.
        QCOMPARE(window.dialogs().shown.first().text,
                 QStringLiteral("Le serveur ne répond pas. Vérifiez votre connexion puis réessayez."));
        // Only the beginning is compared: the port is picked at run time.
        QVERIFY(window.dialogs().shown.first().details.startsWith(QStringLiteral("Connexion au serveur 127.0.0.1")));
        QCOMPARE(window.page(), Page::Login);
        QVERIFY(!QFile::exists(settingsFile()));
    }
}

QTEST_MAIN(LoginPageTest)
#include "LoginPageTest.moc"
