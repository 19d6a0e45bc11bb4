// A session that ends under the buyer's feet, by the server's idle time-out or by its
// restart, costs nothing: the window signs in again with the account it holds and the action
// goes on. When that sign-in is refused, or when the buyer signs out, the login page comes
// back with the login kept, and the basket waits, saved, for the account.

#include "DemoWindow.h"
#include "app/list/ItemListView.h"
#include "app/pages/ItemLayouts.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <sqlite3.h>

using namespace solbargo;

namespace {

constexpr int SessionTimeoutSeconds = 60;
const QString Login = QStringLiteral("rbs-achats");
const QString Password = QStringLiteral("Fibre2024");
const QString Buyer = QStringLiteral("acheteur@client.example");

// Gives the account the password of another one, as a customer who changed it elsewhere.
bool takePasswordOf(const QString &databasePath, const QString &login, const QString &other)
{
    sqlite3 *db = nullptr;
    bool done = sqlite3_open(databasePath.toUtf8().constData(), &db) == SQLITE_OK;
    sqlite3_stmt *statement = nullptr;
    done = done
           && sqlite3_prepare_v2(db,
                                 "UPDATE F_Comptet SET CT_PasswordHash = (SELECT CT_PasswordHash FROM F_Comptet "
                                 "WHERE CT_Login = ?2) WHERE CT_Login = ?1",
                                 -1, &statement, nullptr)
                  == SQLITE_OK;
    done = done && sqlite3_bind_text(statement, 1, login.toUtf8().constData(), -1, SQLITE_TRANSIENT) == SQLITE_OK
           && sqlite3_bind_text(statement, 2, other.toUtf8().constData(), -1, SQLITE_TRANSIENT) == SQLITE_OK
           && sqlite3_step(statement) == SQLITE_DONE && sqlite3_changes(db) == 1;
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return done;
}

} // namespace

class SessionTest : public DemoFixture {
    Q_OBJECT

private slots:
    void initTestCase();

    void idleSessionIsOpenedAgain();
    void serverRestartedBeforeTheSend();
    void refusedSignInAsksForThePasswordAndKeepsTheBasket();
    void signOutForgetsTheSessionAndKeepsTheBasket();

private:
    // Signs in, lists the network cables and puts the first one in the basket.
    QString signInAndFillBasket(const QString &login = Login, const QString &password = Password);
    bool basketHolds(const QString &reference);
};

void SessionTest::initTestCase()
{
    m_server = std::make_unique<demo::test::DemoServerProcess>(
        QStringList{QStringLiteral("--session-timeout"), QString::number(SessionTimeoutSeconds)});
}

QString SessionTest::signInAndFillBasket(const QString &login, const QString &password)
{
    m_window->signIn(login, password);
    if (m_window->page() != Page::Categories || !m_window->chooseCategory(Category::NetworkCable))
        return {};
    const QString reference = m_window->shownReferences().value(0);
    return m_window->addToBasket(reference, 3) ? reference : QString();
}

bool SessionTest::basketHolds(const QString &reference)
{
    m_window->openBasket();
    ItemListModel &lines = m_window->basketList()->items();
    return m_window->page() == Page::Basket && lines.count() == 1
           && lines.item(0).text(BasketPart::Reference) == reference;
}

void SessionTest::idleSessionIsOpenedAgain()
{
    m_window->signIn(Login, Password);
    QVERIFY(m_window->chooseCategory(Category::NetworkCable));
    const QStringList cables = m_window->shownReferences();
    const QString firstSession = m_window->sessionId();
    QVERIFY(!firstSession.isEmpty());

    m_server->letTimePass(std::chrono::seconds(SessionTimeoutSeconds + 2));
    m_window->backToCategories();
    QVERIFY(m_window->chooseCategory(Category::FibreOptics));

    QVERIFY(m_window->dialogs().shown.isEmpty());
    QCOMPARE(m_window->page(), Page::ArticleList);
    QVERIFY(!m_window->shownReferences().isEmpty());
    QVERIFY(m_window->shownReferences() != cables);
    QVERIFY(m_window->sessionId() != firstSession);
}

void SessionTest::serverRestartedBeforeTheSend()
{
    const QString reference = signInAndFillBasket();
    QVERIFY(!reference.isEmpty());
    QVERIFY(basketHolds(reference));
    m_window->order();
    QCOMPARE(m_window->page(), Page::OrderPreview);
    const QStringList before = outbox();

    m_server->restart();
    m_window->type("senderEmailEdit", Buyer);
    m_window->tap("sendButton");
    QVERIFY(m_window->settle());

    QCOMPARE(m_window->dialogs().shown.size(), 1);
    QCOMPARE(m_window->dialogs().shown.first().text, QStringLiteral("Mail envoyé avec succès"));
    const auto mail = onlyNewMail(before);
    QVERIFY(mail);
    QVERIFY(QString::fromUtf8(mail->parts.at(QStringLiteral("text/html"))).contains(reference));
}

void SessionTest::refusedSignInAsksForThePasswordAndKeepsTheBasket()
{
    // An account of its own: the other tests keep theirs as they were.
    const QString login = QStringLiteral("dupont");
    const QString reference = signInAndFillBasket(login, QStringLiteral("VOLT-42"));
    QVERIFY(!reference.isEmpty());
    QVERIFY(takePasswordOf(m_server->databasePath(), login, QStringLiteral("riviera")));
    m_server->restart();

    QVERIFY(m_window->chooseCategory(Category::FibreOptics));

    QCOMPARE(m_window->dialogs().shown.size(), 1);
    QCOMPARE(m_window->dialogs().shown.first().text,
             QStringLiteral("Votre session a pris fin et n'a pas pu être reprise : connectez-vous à nouveau."));
    QCOMPARE(m_window->page(), Page::Login);
    QCOMPARE(m_window->find<QLineEdit>("loginEdit")->text(), login);
    QVERIFY(m_window->find<QLineEdit>("passwordEdit")->text().isEmpty());
    QVERIFY(m_window->sessionId().isEmpty());

    // Signed in with the password in force now: the basket is back.
    m_window->dialogs().answer(QMessageBox::Ok);
    m_window->signIn(login, QStringLiteral("Soleil06"));
    QCOMPARE(m_window->page(), Page::Categories);
    QVERIFY(basketHolds(reference));
}

void SessionTest::signOutForgetsTheSessionAndKeepsTheBasket()
{
    const QString reference = signInAndFillBasket();
    QVERIFY(!reference.isEmpty());
    m_window->backToCategories();
    m_window->tap("signOutLink");
    QVERIFY(m_window->settle());

    QCOMPARE(m_window->page(), Page::Login);
    QCOMPARE(m_window->find<QLineEdit>("loginEdit")->text(), Login);
    QVERIFY(m_window->find<QLineEdit>("passwordEdit")->text().isEmpty());
    QVERIFY(m_window->sessionId().isEmpty());
    QVERIFY(m_window->dialogs().shown.isEmpty());

    // A guest after that sees none of the account's basket.
    m_window->continueAsGuest();
    QCOMPARE(m_window->page(), Page::Categories);
    m_window->openBasket();
    QCOMPARE(m_window->basketList()->items().count(), 0);
    m_window->backToCategories();
    m_window->tap("signOutLink");
    QVERIFY(m_window->settle());

    m_window->signIn(Login, Password);
    QCOMPARE(m_window->page(), Page::Categories);
    QVERIFY(basketHolds(reference));
}

QTEST_MAIN(SessionTest)
#include "SessionTest.moc"
