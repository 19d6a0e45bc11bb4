/*
 * Runs sign-ins through the real client module against a demo server process and checks the record
 * that comes back, then what the server stored and logged. The fixture gives each test its own
 * server and a client built from that server's settings. A refused sign-in is not an error here:
 * the reply is a data set with the usual columns and no row, so the tests look at the account
 * number or the row count.
 */
#include "DemoServerProcess.h"
#include "demo-server/Sqlite.h"
#include "server/proxy/TClientModule2.h"
#include "server/table/TableLoading.h"

#include <gtest/gtest.h>

using namespace solbargo;
using solbargo::demo::test::DemoServerProcess;

namespace {

class SignIn : public ::testing::Test {
protected:
    // Must stay declared before the module, whose settings come from the running server; members
    // are destroyed in reverse, so the client goes first.
    DemoServerProcess server;
    TClientModule2 module{server.clientSettings()};

    // What the sign-in page reads after FetchClient: the account number, and MDP, which the
    // page compares with the typed password.
    struct Outcome {
        QString ctNum;
        QString mdp;
    };
    // One round trip: the reply is loaded into a table and two columns are read. An empty account
    // number means refused, and then the password column is not read at all.
    Outcome signIn(const QString &login, const QString &password)
    {
        TFDMemTable table;
        loadSingleDataSet(table, module.ServerMethods1Client()->Get_ClientArticlesUserNames(login, password),
                          ExpectedDataSet::CustomerRecord);
        const QString ctNum = table.FieldByName(QStringLiteral("CT_NUM")).AsString();
        return {ctNum, ctNum.isEmpty() ? QString() : table.FieldByName(QStringLiteral("MDP")).AsString()};
    }
};

} // namespace

TEST_F(SignIn, AcceptsTheRightPasswordOnly)
{
    struct Case {
        const char *login;
        const char *password;
        const char *ctNum; // empty: refused
    };
    // The pairs around one account differ in a single respect, so a failure points at the rule
    // that broke: letter case is ignored in both fields, while a wrong digit, an added space or an
    // empty password is refused. The quotes in the last row must be taken as plain text that
    // matches no account.
    const Case cases[] = {
        {"rbs-achats", "Fibre2024", "CLT001"},
        {"dupont", "Volt-42", "CLT002"},
        {"riviera", "Soleil06", "CLT003"},
        {"INVIT", "SB24", "INVITE"},
        {"RIVIERA", "Soleil06", "CLT003"}, // logins ignore letter case
        {"riviera", "sOLEIL06", "CLT003"}, // as the client compares: a-z against A-Z
        {"dupont", "VOLT-42", "CLT002"},
        {"riviera", "Soleil07", ""}, // wrong password
        {"riviera", "Soleil06 ", ""}, // a trailing space counts
        {"riviera", "", ""},
        {"nobody", "Soleil06", ""}, // unknown login
        {"", "", ""},
        {"riviera' OR '1'='1", "x' OR '1'='1", ""},
    };
    for (const Case &c : cases) {
        const Outcome o = signIn(QString::fromUtf8(c.login), QString::fromUtf8(c.password));
        EXPECT_EQ(o.ctNum, QString::fromLatin1(c.ctNum)) << c.login << " / " << c.password;
        // MDP is the password as typed, which the page's own comparison then accepts.
        EXPECT_EQ(o.mdp, *c.ctNum ? QString::fromUtf8(c.password) : QString()) << c.login << " / " << c.password;
    }
}

// Uses a second server whose guest password has accents. É against é is refused, while T against t
// is accepted, as is the login "eleve" for "ELEVE".
TEST_F(SignIn, AccentedLettersKeepTheirCase)
{
    // Only a-z fold: the server must refuse what the client would refuse.
    DemoServerProcess accented({QStringLiteral("--guest-login"), QStringLiteral("ELEVE"),
                                QStringLiteral("--guest-password"), QStringLiteral("été1")});
    TClientModule2 client(accented.clientSettings());
    auto ok =
        client.ServerMethods1Client()->Get_ClientArticlesUserNames(QStringLiteral("eleve"), QStringLiteral("ÉTÉ1"));
    ASSERT_EQ(ok->count(), 1);
    // The reply still holds one data set; only its row is absent.
    EXPECT_EQ(ok->dataSet(0).rowCount(), 0u);
    auto good =
        client.ServerMethods1Client()->Get_ClientArticlesUserNames(QStringLiteral("eleve"), QStringLiteral("éTé1"));
    EXPECT_EQ(good->dataSet(0).rowCount(), 1u);
}

TEST_F(SignIn, TheRecordCarriesTheColumnsTheOrderNeeds)
{
    TFDMemTable table;
    loadSingleDataSet(table,
                      module.ServerMethods1Client()->Get_ClientArticlesUserNames(QStringLiteral("rbs-achats"),
                                                                                 QStringLiteral("fibre2024")),
                      ExpectedDataSet::CustomerRecord);
    ASSERT_EQ(table.RecordCount(), 1);
    // The account accepts "Fibre2024" too, so this shows that the typed text comes back and not a
    // stored spelling.
    EXPECT_EQ(table.FieldByName(QStringLiteral("MDP")).AsString(), QStringLiteral("fibre2024")); // as typed
    EXPECT_EQ(table.FieldByName(QStringLiteral("CT_INTITULE")).AsString(), QStringLiteral("Réseaux Bretagne Services"));
    EXPECT_EQ(table.FieldByName(QStringLiteral("EmailCial")).AsString(),
              QStringLiteral("commercial.ouest@solbargo.example;direction@solbargo.example"));
    for (const char *column : {"Adresse", "Complement", "CodePostal", "Ville", "Pays"})
        EXPECT_FALSE(table.FieldByName(QString::fromLatin1(column)).AsString().isEmpty()) << column;
    // Type and size travel with the data set and are checked as well as the values.
    EXPECT_EQ(table.FieldType(0), payload::DataType::dtWideString);
    EXPECT_EQ(table.FieldSize(0), 17);

    // A refused attempt gives the same columns without a row.
    loadSingleDataSet(
        table,
        module.ServerMethods1Client()->Get_ClientArticlesUserNames(QStringLiteral("dupont"), QStringLiteral("nope")),
        ExpectedDataSet::CustomerRecord);
    // The same table is loaded again, so this also shows that the earlier row is replaced and not
    // kept beside the new result.
    EXPECT_EQ(table.RecordCount(), 0);
    EXPECT_TRUE(table.HasField(QStringLiteral("CT_NUM")));
    EXPECT_TRUE(table.HasField(QStringLiteral("MDP")));
}

TEST_F(SignIn, PasswordsAreStoredHashedAndNeverLogged)
{
    const char *passwords[] = {"Fibre2024", "Volt-42", "Soleil06", "SB24"};
    // Each password is tried on one login, so three of these four attempts are refused; with the
    // accepted one repeated below, that makes the five requests looked for in the log.
    for (const char *p : passwords)
        signIn(QStringLiteral("riviera"), QString::fromLatin1(p));
    signIn(QStringLiteral("riviera"), QStringLiteral("Soleil06"));

    demo::SqlConnection db(server.databasePath().toStdString(), demo::SqlConnection::Mode::ReadOnly);
    demo::SqlStatement q(db, "SELECT CT_PasswordHash FROM F_Comptet");
    int accounts = 0;
    while (q.step()) {
        ++accounts;
        const std::string stored = q.text(0);
        EXPECT_TRUE(stored.starts_with("pbkdf2-sha256$")) << stored;
        for (const char *p : passwords)
            EXPECT_EQ(stored.find(p), std::string::npos);
    }
    // Without this count the checks in the loop would pass on an empty table.
    EXPECT_EQ(accounts, 4);

    // The log has one line per request, with the method and no password.
    const QString log = server.logThrough(QStringLiteral("Get_ClientArticlesUserNames 200"), 5);
    // Refused attempts are logged with 200 as well, since they are answered with an empty data
    // set.
    EXPECT_EQ(log.count(QStringLiteral("Get_ClientArticlesUserNames 200")), 5) << log.toStdString();
    // Letter case is ignored so that a folded copy of a password would be found too.
    for (const char *p : passwords)
        EXPECT_FALSE(log.contains(QString::fromLatin1(p), Qt::CaseInsensitive)) << p;
    EXPECT_FALSE(log.contains(module.DSRestConnection1.SessionID())) << "the session id is not logged";
}
