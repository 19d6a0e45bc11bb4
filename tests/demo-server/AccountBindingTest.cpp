// A session answers for the account it signed in with, and only for it.

#include "DemoAccounts.h"
#include "DemoServerProcess.h"
#include "ErrorReply.h"
#include "RawConnection.h"
#include "demo-server/Sqlite.h"
#include "server/json/JsonValue.h"
#include "server/proxy/TClientModule2.h"
#include "server/table/TableLoading.h"
#include "server/wire/HttpClient.h"
#include "server/wire/RestErrors.h"

#include <gtest/gtest.h>

#include <QThread>

#include <map>

using namespace solbargo;
using solbargo::demo::test::DemoServerProcess;
using solbargo::demo::test::errorMemberOf;
using solbargo::demo::test::RawConnection;
using solbargo::demo::test::signInAs;
using solbargo::demo::test::statusOf;

namespace {

// Compared whole with the body of the 403 replies, so the member name and the wording must match
// the server's exactly.
constexpr const char *kExpiredBody =
    R"({"SessionExpired":"The specified session has expired due to inactivity or was an invalid Session ID"})";

// Raw calls in one session, which the first call opens.
class RawSession {
public:
    explicit RawSession(int port)
        : m_base("http://127.0.0.1:" + QByteArray::number(port) + "/datasnap/rest/TServerMethods1/")
    {
    }

    HttpResponse get(const QByteArray &call)
    {
        HttpRequest r;
        r.url = m_base + call;
        if (!m_session.isEmpty())
            r.headers = {{"Pragma", "dssession=" + m_session}};
        HttpResponse response = m_http.perform(r);
        const QByteArray pragma = response.header("Pragma");
        if (!pragma.isEmpty())
            m_session = pragma.mid(pragma.indexOf('=') + 1).split(',').value(0);
        return response;
    }
    QByteArray session() const { return m_session; }
    // Lets a test present an id that this object did not receive itself, or one that the server
    // has ended.
    void setSession(const QByteArray &session) { m_session = session; }

private:
    QByteArray m_base;
    QByteArray m_session;
    HttpClient m_http;
};

} // namespace

// Each row opens a session of its own, signs in or not, and asks for one customer's data. The
// account's own data gives 200, another account's or an unknown one's gives 500, and a session
// without an account gets 403.
TEST(AccountBinding, CustomerMethodsAnswerOnlyTheSignedInAccount)
{
    DemoServerProcess server;
    struct Case {
        const char *signedInAs; // "" for a session that never signed in
        const char *call;
        int status;
    };
    // The criteria travel as one segment of the URL's path, so their spaces are written %20.
    const char *catalogue1 = "Get_ClientArticlesCatalogueNames/CLT001/and%20(F_Article.CL_No1%20in%20(997))/";
    const char *catalogue3 = "Get_ClientArticlesCatalogueNames/CLT003/and%20(F_Article.CL_No1%20in%20(997))/";
    const char *catalogueGuest = "Get_ClientArticlesCatalogueNames/INVITE/and%20(F_Article.CL_No1%20in%20(997))/";
    const char *addresses1 = "GetAddLivraisonNames/0/0/CLT001/";
    const char *addresses3 = "GetAddLivraisonNames/0/0/CLT003/";
    const char *addressesNobody = "GetAddLivraisonNames/0/0/NOBODY/";
    const Case cases[] = {
        {"", catalogue1, 403},           {"", addresses3, 403},       {"CLT001", catalogue1, 200},
        {"CLT001", addresses1, 200},     {"CLT002", catalogue1, 500}, {"CLT002", catalogue3, 500},
        {"CLT002", addresses3, 500},     {"CLT003", addresses1, 500}, {"CLT003", addressesNobody, 500},
        {"INVITE", catalogueGuest, 200}, {"INVITE", catalogue1, 500}, {"INVITE", addresses1, 500},
    };
    for (const Case &c : cases) {
        RawSession session(server.port());
        if (*c.signedInAs) {
            // Looks up the login and password that go with the account number. A number missing
            // from kDemoAccounts would send no sign-in at all, and the session would have no id.
            for (const auto &a : demo::test::kDemoAccounts)
                if (std::string_view(a.ctNum) == c.signedInAs)
                    session.get(QByteArray("Get_ClientArticlesUserNames/") + a.login + "/" + a.password + "/");
        } else {
            // Opens a session without signing in, so that these rows test a session that exists
            // but holds no account.
            session.get("EchoString/x/");
        }
        // Taken before the call, so that the very id that was refused can be presented again
        // below.
        const QByteArray id = session.session();
        const HttpResponse r = session.get(c.call);
        EXPECT_EQ(r.status, c.status) << c.signedInAs << " " << c.call << ": " << r.body.substr(0, 200);
        if (c.status == 403) {
            // As for an expired session, so that the client signs in again: the session ends.
            EXPECT_EQ(r.body, kExpiredBody);
            EXPECT_TRUE(r.header("Pragma").isEmpty());
            // The same id must be refused again, even for EchoString, which needed no account when
            // it opened the session: the session itself is over.
            session.setSession(id);
            EXPECT_EQ(session.get("EchoString/x/").status, 403);
        } else if (c.status == 500) {
            EXPECT_NE(errorMemberOf(r).find("n'est pas celui avec lequel cette session s'est connectée"),
                      std::string::npos)
                << errorMemberOf(r);
            EXPECT_EQ(session.get("EchoString/x/").status, 200) << "the session goes on";
        }
    }
}

TEST(AccountBinding, ASignInAnyTimeRebindsAndAFailedOneChangesNothing)
{
    // Everything goes through one client and so one session. A wrong password for riviera returns
    // an empty data set, not an exception, and CLT001 stays bound. Once CLT003 has signed in, its
    // own list opens and the one of CLT001 is refused.
    DemoServerProcess server;
    TClientModule2 module(server.clientSettings());
    TServerMethods1Client &proxy = *module.ServerMethods1Client();
    const QString network = QStringLiteral("and (F_Article.CL_No1 in (997))");
    ASSERT_TRUE(signInAs(module, "CLT001"));
    EXPECT_EQ(
        proxy.Get_ClientArticlesUserNames(QStringLiteral("riviera"), QStringLiteral("faux"))->dataSet(0).rowCount(),
        0u);
    EXPECT_GT(proxy.Get_ClientArticlesCatalogueNames(QStringLiteral("CLT001"), network)->dataSet(0).rowCount(), 0u);
    ASSERT_TRUE(signInAs(module, "CLT003"));
    EXPECT_GT(proxy.Get_ClientArticlesCatalogueNames(QStringLiteral("CLT003"), network)->dataSet(0).rowCount(), 0u);
    EXPECT_THROW(proxy.Get_ClientArticlesCatalogueNames(QStringLiteral("CLT001"), network), TDSRestProtocolException);
}

TEST(AccountBinding, ASignInRenewsTheSessionId)
{
    DemoServerProcess server;
    RawSession session(server.port());
    ASSERT_EQ(session.get("EchoString/x/").status, 200);
    // The id given before any sign-in, kept so that it can be tried again once the account is
    // bound.
    const QByteArray before = session.session();
    ASSERT_EQ(session.get("Get_ClientArticlesUserNames/dupont/Volt-42/").status, 200);
    const QByteArray signedIn = session.session();
    EXPECT_NE(signedIn, before);
    EXPECT_EQ(session.get("GetAddLivraisonNames/0/0/CLT002/").status, 200) << "the new id holds the account";

    // Whoever knew the id before the sign-in has nothing.
    RawSession planted(server.port());
    // This second RawSession has its own HttpClient, so the old id is all it shares with the
    // first.
    planted.setSession(before);
    const HttpResponse stale = planted.get("GetAddLivraisonNames/0/0/CLT002/");
    EXPECT_EQ(stale.status, 403);
    EXPECT_EQ(stale.body, kExpiredBody);

    // A failed sign-in changes nothing, the id neither; a later one renews it again.
    ASSERT_EQ(session.get("Get_ClientArticlesUserNames/riviera/faux/").status, 200);
    EXPECT_EQ(session.session(), signedIn);
    // Check_Client_Login signs in as well, so it must renew the id and bind the account just as
    // Get_ClientArticlesUserNames does: the addresses of CLT003 open after it.
    ASSERT_EQ(session.get("Check_Client_Login/riviera/Soleil06/").status, 200);
    EXPECT_NE(session.session(), signedIn);
    EXPECT_EQ(session.get("GetAddLivraisonNames/0/0/CLT003/").status, 200);
}

TEST(AccountBinding, ThePurchasePriceGoesOutOnlyWhereThePriceRuleUsesIt)
{
    DemoServerProcess server;
    std::map<QString, double> purchase; // the database's purchase prices
    {
        // Reads the reference prices straight from the server's own database file, without going
        // through the service under test.
        demo::SqlConnection db(server.databasePath().toStdString(), demo::SqlConnection::Mode::ReadOnly);
        demo::SqlStatement q(db, "SELECT AR_Ref, AR_PrixAch FROM F_Article");
        // The file holds amounts as whole numbers of ten-thousandths: 7000 is 0.70.
        while (q.step())
            purchase[QString::fromStdString(q.text(0))] = double(q.integer(1)) / 10'000;
    }
    // Leaves out family 0 alone, which asks for the articles of all the other families in one
    // list.
    const char *all = "and (F_Article.CL_No1 not in (0))";
    for (const char *ctNum : {"CLT001", "CLT002", "CLT003", "INVITE"}) {
        TClientModule2 module(server.clientSettings());
        ASSERT_TRUE(signInAs(module, ctNum));
        TFDMemTable t;
        loadSingleDataSet(
            t,
            module.ServerMethods1Client()->Get_ClientArticlesCatalogueNames(QLatin1String(ctNum), QLatin1String(all)),
            ExpectedDataSet::Articles);
        int sent = 0;
        for (t.First(); !t.Eof(); t.Next()) {
            const QString ref = t.FieldByName(QStringLiteral("AR_Ref")).AsString();
            // Where it goes out, it is the database's (which article takes which branch is
            // checked, row by row, in the catalogue's tests).
            const double buy = t.FieldByName(QStringLiteral("AR_PrixAch")).AsFloat();
            // A 0 means that no purchase price was sent, so there is nothing to compare. For the
            // others, purchase.at throws on a reference the database does not hold, which fails
            // the test.
            if (buy != 0) {
                EXPECT_DOUBLE_EQ(buy, purchase.at(ref)) << ctNum << " " << ref.toStdString();
            }
            sent += buy != 0;
        }
        // The two accounts with a coefficient must get purchase prices; the other two must not get
        // a single one.
        if (std::string_view(ctNum) == "CLT001" || std::string_view(ctNum) == "CLT003") {
            EXPECT_GT(sent, 100) << ctNum << ": its coefficient applies to most articles";
        } else {
            EXPECT_EQ(sent, 0) << ctNum << " has no coefficient";
        }
    }
    // This client never signs in. FindArticle answers it all the same, but with a purchase price
    // of 0.
    TClientModule2 anyone(server.clientSettings());
    TFDMemTable article;
    loadSingleDataSet(article, anyone.ServerMethods1Client()->FindArticle(QStringLiteral("CAB0010")),
                      ExpectedDataSet::Articles);
    ASSERT_EQ(article.RecordCount(), 1);
    EXPECT_EQ(article.FieldByName(QStringLiteral("AR_PrixAch")).AsFloat(), 0.0);
}

// With the default of five free failures, the first five wrong passwords are checked at once. The
// sixth and the right password after it are held, which makes the two lines counted below. These
// seven sign-ins for riviera and the one for dupont are the eight that the log is read through.
TEST(AccountBinding, WrongPasswordsSlowTheirLoginDown)
{
    DemoServerProcess server;
    TClientModule2 guesser(server.clientSettings());
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(guesser.ServerMethods1Client()
                      ->Get_ClientArticlesUserNames(QStringLiteral("riviera"), QStringLiteral("essai%1").arg(i))
                      ->dataSet(0)
                      .rowCount(),
                  0u);
    // The right password still opens the account, once its turn comes.
    EXPECT_TRUE(signInAs(guesser, "CLT003"));
    TClientModule2 other(server.clientSettings());
    EXPECT_TRUE(signInAs(other, "CLT002"));

    // Eight sign-ins: the last one's line comes after every line of the others.
    const QString log = server.logThrough(QStringLiteral("Get_ClientArticlesUserNames 200"), 8);
    EXPECT_EQ(log.count(QStringLiteral("sign-in for \"riviera\" from 127.0.0.1 held")), 2) << log.toStdString();
    EXPECT_FALSE(log.contains(QStringLiteral("sign-in for \"dupont\""))) << "another login is not slowed";
}

// The throttle's limits, on either side, with the defaults and as set: the attempts up to
// the last free failure are checked at once, the next one waits its turn.
TEST(AccountBinding, TheAttemptAfterTheLastFreeFailureWaits)
{
    // The arguments given to the server and the limits that must follow from them; without
    // arguments, the defaults of 5 and 20 apply.
    struct Row {
        QStringList arguments;
        int loginFreeFailures, addressFreeFailures;
    };
    const Row rows[] = {
        {{}, 5, 20},
        {{QStringLiteral("--login-free-failures"), QStringLiteral("2"), QStringLiteral("--address-free-failures"),
          QStringLiteral("4")},
         2,
         4},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.arguments.join(QLatin1Char(' ')).toStdString());
        // A new server for each row, so that the failures counted in one do not add to the next.
        DemoServerProcess server(row.arguments);
        // The number of attempts made so far. Each one logs one line for its call, so waiting for
        // line number calls gives a log that already includes what the latest attempt wrote.
        qsizetype calls = 0;
        // A wrong password for `login` from `from`; the log through the call's own line.
        const auto failFrom = [&](const std::string &login, const char *from) {
            RawConnection connection(server.port(), from);
            // Connection: close has the server end the connection after its reply, which is what
            // readUntilClosed waits for.
            connection.send("GET /datasnap/rest/TServerMethods1/Check_Client_Login/" + login
                            + "/faux/ HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n");
            // A wrong password is still answered with 200, so the status says nothing about the
            // throttle; only the log does.
            EXPECT_EQ(statusOf(connection.readUntilClosed()), 200) << login;
            return server.logThrough(QStringLiteral("GET Check_Client_Login 200"), ++calls);
        };
        // From one address, a new login each time: only the address's failures count.
        for (int i = 1; i <= row.addressFreeFailures; ++i)
            EXPECT_FALSE(failFrom("essai" + std::to_string(i), "127.0.0.2").contains(QStringLiteral("127.0.0.2 held")))
                << "attempt " << i;
        EXPECT_TRUE(failFrom("essai0", "127.0.0.2").contains(QStringLiteral("\"essai0\" from 127.0.0.2 held")));
        // One login from another address.
        for (int i = 1; i <= row.loginFreeFailures; ++i)
            EXPECT_FALSE(failFrom("riviera", "127.0.0.3").contains(QStringLiteral("127.0.0.3 held")))
                << "attempt " << i;
        EXPECT_TRUE(failFrom("riviera", "127.0.0.3").contains(QStringLiteral("\"riviera\" from 127.0.0.3 held")));
    }
}
