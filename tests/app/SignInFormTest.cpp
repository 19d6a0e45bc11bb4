// Signing in against the real demo server, as a customer and as the guest.

#include "DemoWindow.h"
#include "widgets/TabControl.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QVariantAnimation>

#include <memory>

using namespace solbargo;

// Runs sign-in attempts through a whole window and checks the traces each one leaves: the tab
// shown, Clt and Anonymous, the dialogs, the fields and the settings file. One server process
// serves the whole run, while init() and cleanup() give each test function, and each data row, its
// own home folder and window. The _data functions supply the rows that the function of the same
// name fetches by column name. Dialogs are recorded rather than waited on, so a test reads them
// from the window afterwards.
class SignInFormTest : public QObject {
    Q_OBJECT

public:
    // QTEST_MAIN calls this before it builds the application object, and Qt requires this
    // attribute to be set by then.
    static void initMain() { QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts); }

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void customerSignIn_data();
    void customerSignIn();
    void refusedSignIn_data();
    void refusedSignIn();
    void rememberedLoginShownAtTheNextStart();
    void guestAccess();
    void unreachableServerIsShownAndNothingChanges();

private:
    QString settingsFile() const { return m_home->filePath(QStringLiteral("SolbargoSetting.txt")); }
    QByteArray settingsBytes() const;

    // Members are destroyed in reverse order, so the window goes first, then its folder, and the
    // server last.
    std::unique_ptr<demo::test::DemoServerProcess> m_server;
    std::unique_ptr<QTemporaryDir> m_home;
    std::unique_ptr<DemoWindow> m_window;
};

void SignInFormTest::initTestCase()
{
    m_server = std::make_unique<demo::test::DemoServerProcess>();
}

void SignInFormTest::init()
{
    // Each test starts from a home folder without a settings file.
    m_home = std::make_unique<QTemporaryDir>();
    // Set before the window is built, so its start already sees the empty folder that
    // settingsFile() looks in.
    qputenv("HOME", m_home->path().toLocal8Bit());
    m_window = std::make_unique<DemoWindow>(m_server->port());
}

void SignInFormTest::cleanup()
{
    m_window.reset();
    m_home.reset();
}

QByteArray SignInFormTest::settingsBytes() const
{
    QFile file(settingsFile());
    // The marker keeps a missing file apart from an empty one when a comparison fails.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<no file>");
}

void SignInFormTest::customerSignIn_data()
{
    QTest::addColumn<QString>("login");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("account");
    QTest::newRow("as typed") << "rbs-achats" << "Fibre2024" << "CLT001";
    // The password is Soleil06 with the case of each letter swapped, and the sign-in must still
    // succeed.
    QTest::newRow("letters a to z in the other case") << "riviera" << "sOLEIL06" << "CLT003";
    QTest::newRow("all capitals") << "dupont" << "VOLT-42" << "CLT002";
}

void SignInFormTest::customerSignIn()
{
    QFETCH(QString, login);
    QFETCH(QString, password);
    QFETCH(QString, account);
    TFormMain &form = m_window->form();
    auto *banner = form.findChild<QVariantAnimation *>(QStringLiteral("FloatAnimation1"));

    m_window->signIn(login, password);

    QVERIFY(m_window->dialogs().shown.isEmpty());
    QCOMPARE(form.TabControl1->tabIndex(), 1);
    QCOMPARE(form.Clt, account);
    QCOMPARE(form.Anonymous, false);
    // The file holds the login and nothing else, not even a line end: 10 bytes for rbs-achats.
    QCOMPARE(settingsBytes(), login.toLatin1());
    QVERIFY2(form.edtPassword->text().isEmpty(), "the password does not stay in the window");
    // The banner starts one pixel beyond the window's outer width, so at 380 wide it would start
    // at 381.
    QCOMPARE(banner->startValue().toDouble(), double(form.frameGeometry().width() + 1));
    QCOMPARE(banner->state(), QAbstractAnimation::Running);
}

void SignInFormTest::refusedSignIn_data()
{
    QTest::addColumn<QString>("login");
    QTest::addColumn<QString>("password");
    QTest::newRow("wrong password") << "dupont" << "Volt-43";
    QTest::newRow("password cut short") << "dupont" << "Volt-4";
    QTest::newRow("unknown login") << "personne" << "Volt-42";
    // The space counts as part of the login: it must not be trimmed into a match.
    QTest::newRow("login with a trailing space") << "dupont " << "Volt-42";
}

void SignInFormTest::refusedSignIn()
{
    QFETCH(QString, login);
    QFETCH(QString, password);
    TFormMain &form = m_window->form();
    // With the file gone before the attempt, its absence at the end shows that the refusal wrote
    // none.
    QFile::remove(settingsFile());
    // A widget has focus only in the active window, which the focus check after the dialog relies
    // on.
    form.activateWindow();

    m_window->signIn(login, password);

    QCOMPARE(m_window->dialogs().shown.size(), 1);
    const ScriptedDialogs::Shown dialog = m_window->dialogs().shown.first();
    QCOMPARE(dialog.text, QStringLiteral("Les identifiants sont éronnés"));
    QCOMPARE(dialog.type, MsgDlgType::Error);
    QCOMPARE(dialog.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    QCOMPARE(dialog.defaultButton, QMessageBox::Ok);
    // The fields are emptied only once the dialog is closed.
    QCOMPARE(form.Edit1->text(), login);
    m_window->dialogs().answer(QMessageBox::Ok);
    QVERIFY(form.Edit1->text().isEmpty());
    QVERIFY(form.edtPassword->text().isEmpty());
    QTRY_VERIFY(form.Edit1->hasFocus());
    QCOMPARE(form.TabControl1->tabIndex(), 0);
    QVERIFY(form.Clt.isEmpty());
    QVERIFY(!QFile::exists(settingsFile()));
}

void SignInFormTest::rememberedLoginShownAtTheNextStart()
{
    m_window->signIn(QStringLiteral("riviera"), QStringLiteral("Soleil06"));
    QCOMPARE(settingsBytes(), QByteArray("riviera"));
    // The first window must be gone before the next is built, while m_home stays, because the
    // login passes between them through that folder.
    m_window.reset();

    DemoWindow next(m_server->port());
    QCOMPARE(next.form().Edit1->text(), QStringLiteral("riviera"));
    QVERIFY(next.form().edtPassword->text().isEmpty());
    QCOMPARE(next.form().TabControl1->tabIndex(), 0);
}

void SignInFormTest::guestAccess()
{
    TFormMain &form = m_window->form();
    form.Edit1->setText(QStringLiteral("quelqu'un"));
    QTest::mouseClick(form.Label13, Qt::LeftButton, {}, form.Label13->rect().center());

    QVERIFY(m_window->dialogs().shown.isEmpty());
    QCOMPARE(form.TabControl1->tabIndex(), 1);
    QCOMPARE(form.Clt, QStringLiteral("INVITE"));
    QCOMPARE(form.Anonymous, true);
    QVERIFY2(!QFile::exists(settingsFile()), "guest access writes no settings file");
    QCOMPARE(form.Edit1->text(), QStringLiteral("quelqu'un"));
}

void SignInFormTest::unreachableServerIsShownAndNothingChanges()
{
    TFormMain &form = m_window->form();
    // The port changes only after the window is built, so the failure belongs to the click and not
    // to the start.
    m_window->module().DSRestConnection1.Port = unusedLoopbackPort();
    for (QWidget *button : {static_cast<QWidget *>(form.Button1), static_cast<QWidget *>(form.Label13)}) {
        // The list keeps earlier dialogs, so without this the second button would find two instead
        // of one.
        m_window->dialogs().shown.clear();
        form.Edit1->setText(QStringLiteral("dupont"));
        form.edtPassword->setText(QStringLiteral("Volt-42"));
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
        QCOMPARE(m_window->dialogs().shown.size(), 1);
        QCOMPARE(m_window->dialogs().shown.first().type, MsgDlgType::Error);
        QVERIFY(m_window->dialogs().shown.first().text.contains(QStringLiteral("Connexion au serveur")));
        QCOMPARE(form.TabControl1->tabIndex(), 0);
        QVERIFY(form.Clt.isEmpty());
        QCOMPARE(form.Anonymous, false);
        QVERIFY(!QFile::exists(settingsFile()));
    }
}

QTEST_MAIN(SignInFormTest)
#include "SignInFormTest.moc"
