// The sign-in state without a window, against the real demo server: who is signed in after
// each kind of attempt, and what is remembered.

#include "signin/SignIn.h"
#include "server/proxy/RemoteCalls.h"
#include "server/proxy/TClientModule2.h"
#include "tests/demo-server/DemoServerProcess.h"
#include "tests/support/QtEventLoop.h"

#include <QFile>
#include <QTemporaryDir>

using namespace solbargo;

namespace {

// A failed call has no value here; it shows up in messages.
enum class Outcome { Customer, Guest, Refused };

// The server process is shared by the whole suite, while the other members are new for each test.
// Their order matters: signIn is built on calls, and module on the server's settings, so the
// server must be started first.
struct SignInTest : solbargo::testing::QtEventLoop {
    static inline std::unique_ptr<demo::test::DemoServerProcess> server;
    static void SetUpTestSuite() { server = std::make_unique<demo::test::DemoServerProcess>(); }
    static void TearDownTestSuite() { server.reset(); }

    QTemporaryDir home;
    TClientModule2 module{server->clientSettings()};
    RemoteCalls calls;
    SignIn signIn{calls, QLatin1String(demo::test::kGuestLogin), QLatin1String(demo::test::kGuestPassword)};
    QList<Outcome> outcomes;
    QStringList messages;
    int finished = 0;

    void SetUp() override
    {
        // Sends the remembered login to the temporary folder. It must be set before an attempt
        // looks up the home path.
        qputenv("HOME", home.path().toLocal8Bit());
        calls.setModule(&module);
        QObject::connect(&signIn, &SignIn::customerSignedIn, [this] { outcomes << Outcome::Customer; });
        QObject::connect(&signIn, &SignIn::guestSignedIn, [this] { outcomes << Outcome::Guest; });
        QObject::connect(&signIn, &SignIn::refused, [this] { outcomes << Outcome::Refused; });
        QObject::connect(&signIn, &SignIn::failed, [this](const Failure &failure) { messages << failure.text; });
        // Counts the ends of attempts of whatever kind, a failed call included, which is why the
        // waits rely on it.
        QObject::connect(&signIn, &SignIn::finished, [this] { ++finished; });
    }
    // Lets running calls end while the members they use still exist.
    void TearDown() override { calls.waitForAll(); }

    // count is the total since the test began, not the number of further attempts.
    bool waitForOutcome(int count = 1)
    {
        return runUntil([&] { return finished >= count; });
    }
    QByteArray remembered() const
    {
        QFile file(home.filePath(QStringLiteral("SolbargoSetting.txt")));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<no file>");
    }
};

} // namespace

TEST_F(SignInTest, EachKindOfAttempt)
{
    // The second case types the password with its case swapped and is accepted. The fourth has a
    // space after the login, which is not trimmed, so it is refused.
    const struct {
        const char *login;
        const char *password; // none: guest access
        Outcome outcome;
        const char *account;
        const char *remembered;
    } cases[] = {
        {"rbs-achats", "Fibre2024", Outcome::Customer, "CLT001", "rbs-achats"},
        {"riviera", "sOLEIL06", Outcome::Customer, "CLT003", "riviera"},
        {"dupont", "Volt-43", Outcome::Refused, "", "<no file>"},
        {"dupont ", "Volt-42", Outcome::Refused, "", "<no file>"},
        {"personne", "x", Outcome::Refused, "", "<no file>"},
        {nullptr, nullptr, Outcome::Guest, "INVITE", "<no file>"},
    };
    for (const auto &c : cases) {
        // A new object for each case, and the file removed, so that neither an account nor a
        // remembered login carries over from the case before.
        SignIn fresh{calls, QLatin1String(demo::test::kGuestLogin), QLatin1String(demo::test::kGuestPassword)};
        QFile::remove(home.filePath(QStringLiteral("SolbargoSetting.txt")));
        // Stays empty if the call fails, so a failure cannot pass for one of the three outcomes.
        std::optional<Outcome> outcome;
        QObject::connect(&fresh, &SignIn::customerSignedIn, [&] { outcome = Outcome::Customer; });
        QObject::connect(&fresh, &SignIn::guestSignedIn, [&] { outcome = Outcome::Guest; });
        QObject::connect(&fresh, &SignIn::refused, [&] { outcome = Outcome::Refused; });
        if (c.login)
            fresh.signInAsCustomer(QLatin1String(c.login), QLatin1String(c.password));
        else
            fresh.continueAsGuest();
        // The attempt is still open when the call returns; its result arrives through the event
        // loop below.
        EXPECT_TRUE(fresh.isRunning());
        // The finished counter follows the fixture's signIn only, so this waits on the object
        // itself.
        ASSERT_TRUE(runUntil([&] { return !fresh.isRunning(); })) << (c.login ? c.login : "guest");
        EXPECT_EQ(outcome, c.outcome) << (c.login ? c.login : "guest");
        EXPECT_EQ(fresh.accountNumber(), QLatin1String(c.account));
        EXPECT_EQ(fresh.isGuest(), c.outcome == Outcome::Guest);
        // Only a customer's accepted login is written; guests and refusals leave no file.
        EXPECT_EQ(remembered(), QByteArray(c.remembered));
    }
}

TEST_F(SignInTest, ARequestWhileOneRunsIsIgnored)
{
    // The two requests after this one come before the event loop has run, so the first is still
    // open.
    signIn.signInAsCustomer(QStringLiteral("dupont"), QStringLiteral("Volt-42"));
    signIn.continueAsGuest();
    signIn.signInAsCustomer(QStringLiteral("riviera"), QStringLiteral("Soleil06"));
    ASSERT_TRUE(waitForOutcome());
    // Drains remaining calls and events, so that a second outcome would have shown before the
    // count is checked.
    calls.waitForAll();
    QCoreApplication::processEvents();
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(outcomes, QList<Outcome>{Outcome::Customer});
    EXPECT_EQ(signIn.accountNumber(), QStringLiteral("CLT002"));
}

TEST_F(SignInTest, NoServerIsAFailureWithItsMessage)
{
    // A copy, so the changed port does not reach the shared server's settings.
    DeploymentSettings settings = server->clientSettings();
    settings.port = 1; // nothing listens there
    TClientModule2 nowhere(settings);
    calls.setModule(&nowhere);
    signIn.signInAsCustomer(QStringLiteral("dupont"), QStringLiteral("Volt-42"));
    ASSERT_TRUE(waitForOutcome());
    // No answer is not a refusal: no outcome is signalled, just one message.
    EXPECT_TRUE(outcomes.isEmpty());
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages.first(), QStringLiteral("Le serveur ne répond pas. Vérifiez votre connexion puis réessayez."));
    EXPECT_TRUE(signIn.accountNumber().isEmpty());
}
