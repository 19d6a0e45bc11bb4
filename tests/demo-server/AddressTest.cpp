/*
 * Checks the delivery addresses a signed-in customer gets from a demo server process through the
 * client's own proxy. Each row signs in, loads the reply into a table and joins six fields of each
 * record into one line, so that the content, order and number of the addresses are compared at
 * once. The last test writes its request by hand, because the proxy's method takes numbers and
 * could not send a text.
 */
#include "DemoAccounts.h"
#include "DemoServerProcess.h"
#include "server/proxy/TClientModule2.h"
#include "server/table/TableLoading.h"
#include "server/wire/RestErrors.h"

#include <gtest/gtest.h>

using namespace solbargo;
using solbargo::demo::test::DemoServerProcess;

TEST(DeliveryAddresses, EachCustomerGetsItsOwnInOrder)
{
    DemoServerProcess server;
    struct Case {
        qint32 liNo, doExpedit;
        const char *ctNum; // signed in with that account, and asked for it
        QStringList entries; // as the basket page joins the six fields
    };
    const QString riviera =
        QStringLiteral("Hôtel Riviera Palace 45 promenade des Anglais Réception des marchandises 06000 Nice France");
    // The complement of this address is empty. The join still puts a space on each side of it,
    // hence the two spaces before 06400.
    const QString mimosas = QStringLiteral("Résidence Les Mimosas 8 avenue des Mimosas  06400 Cannes France");
    const QString depot = QStringLiteral("Entrepôt logistique ZI Les Bréguières Quai n°4 06600 Antibes France");
    // With -5 and 0 the customer's whole list comes. A number such as 3 picks one address, and
    // only for its owner: CLT003 gets Les Mimosas, CLT001 nothing. With 2 as the second argument,
    // only the Antibes entry is left.
    const Case cases[] = {
        {-5, 0, "CLT003", {riviera, mimosas, depot}},
        {-5, 0, "CLT001", {QStringLiteral("Dépôt de Brest 12 rue de la Cale ZA du Vern 29200 Brest France")}},
        {-5, 0, "CLT002", {}},
        {-5, 0, "INVITE", {}},
        {-5, 2, "CLT003", {depot}},
        {3, 0, "CLT003", {mimosas}},
        {3, 0, "CLT001", {}}, // another customer's address number
    };
    // A new client for each row, so that each signs in on a session of its own.
    for (const Case &c : cases) {
        TClientModule2 module(server.clientSettings());
        ASSERT_TRUE(solbargo::demo::test::signInAs(module, c.ctNum));
        TFDMemTable table;
        loadSingleDataSet(
            table,
            module.ServerMethods1Client()->GetAddLivraisonNames(c.liNo, c.doExpedit, QString::fromLatin1(c.ctNum)),
            ExpectedDataSet::DeliveryAddresses);
        QStringList entries;
        for (table.First(); !table.Eof(); table.Next()) {
            QStringList parts;
            for (const char *f : {"LI_Intitule", "LI_Adresse", "LI_Complement", "LI_CodePostal", "LI_Ville", "LI_Pays"})
                parts << table.FieldByName(QString::fromLatin1(f)).AsString();
            entries << parts.join(QLatin1Char(' '));
        }
        EXPECT_EQ(entries, c.entries) << c.ctNum << " " << c.liNo << " " << c.doExpedit;
    }
}

TEST(DeliveryAddresses, ANumberParameterMustBeANumber)
{
    DemoServerProcess server;
    TClientModule2 module(server.clientSettings());
    // The client always sends numbers there; a raw request with a text gets the method's error.
    TDSRestConnection &c = module.DSRestConnection1;
    const HttpResponse r =
        c.send("GET", c.baseUrl() + "rest/TServerMethods1/GetAddLivraisonNames/abc/0/CLT003/", "application/JSON");
    // This client has not signed in, yet the reply is the 500 about the number and not the 403 of
    // a session without an account: the parameter is read before the account is checked.
    EXPECT_EQ(r.status, 500);
    EXPECT_EQ(*json::parse(r.body).find("error"),
              json::Value("Parameter LiNo of GetAddLivraisonNames: \"abc\" is not a valid integer value"));
}
