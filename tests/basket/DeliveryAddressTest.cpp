/*
 * Checks how address and customer rows held in an in-memory table become display entries and typed
 * records, and how the remote calls that fetch such rows report their outcome. The helpers build
 * one six-column data set of three records, wrap it in a list and load it into a table, so the
 * reading tests need no server. The fetch tests send the same data set as JSON from a scripted
 * loopback server to a client module pointed at its port. There the server has to exist before the
 * module, because the module's settings take the port from it.
 */
#include "basket/DeliveryAddress.h"
#include "basket/CustomerRecord.h"
#include "basket/DeliveryAddressFetch.h"
#include "catalogue/ArticleQuery.h"
#include "server/json/JsonValue.h"
#include "server/payload/DataSetBuilder.h"
#include "server/payload/DataSetList.h"
#include "server/proxy/TClientModule2.h"
#include "server/table/TFDMemTable.h"
#include "server/table/TableLoading.h"
#include "tests/support/LoopbackSettings.h"
#include "tests/support/ScriptedServer.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>

using namespace solbargo;
using namespace solbargo::testing;

namespace {

using payload::DataType;
using payload::WideText;

// The address columns as the server spells them, with a letter case the readers must not mind.
payload::DataSet addressDataSet()
{
    // The three records cover the shapes a reader meets: an empty complement, all fields filled,
    // and a name with outer blanks followed by nothing but empty fields.
    payload::DataSetBuilder builder("F_Livraison");
    for (const char *column : {"LI_Intitule", "LI_Adresse", "li_complement", "LI_CodePostal", "LI_VILLE", "LI_Pays"})
        builder.addColumn(column, DataType::dtWideString, 40);
    builder.addRow({WideText{u"Siège"}, WideText{u"12 rue des Lilas"}, WideText{u""}, WideText{u"69003"},
                    WideText{u"Lyon"}, WideText{u"France"}});
    builder.addRow({WideText{u"Chantier"}, WideText{u"5 place Béraudier"}, WideText{u"Quai 2"}, WideText{u"69003"},
                    WideText{u"Lyon"}, WideText{u"France"}});
    builder.addRow({WideText{u" Dépôt "}, WideText{u""}, WideText{u""}, WideText{u""}, WideText{u""}, WideText{u""}});
    return builder.build();
}

// The set is moved into a vector because the elements of an initializer list can only be copied
// out.
std::shared_ptr<const payload::TFDJSONDataSets> listOf(payload::DataSet dataSet)
{
    std::vector<payload::DataSet> sets;
    sets.push_back(std::move(dataSet));
    return std::make_shared<const payload::TFDJSONDataSets>(std::move(sets));
}

TFDMemTable addressTable()
{
    TFDMemTable table;
    table.Load(listOf(addressDataSet()), 0);
    return table;
}

} // namespace

// Empty fields keep their separators and nothing is trimmed. The first record has no complement,
// so two blanks stand between "Lilas" and "69003". The third is " Dépôt " followed by the five
// separators of its five empty fields, which makes six blanks at the end.
TEST(DeliveryAddress, OneEntryPerRecordJoinedBySingleSpaces)
{
    TFDMemTable table = addressTable();
    const QStringList expected = {
        QStringLiteral("Siège 12 rue des Lilas  69003 Lyon France"),
        QStringLiteral("Chantier 5 place Béraudier Quai 2 69003 Lyon France"),
        QStringLiteral(" Dépôt      "),
    };
    EXPECT_EQ(addressEntries(table), expected);
}

TEST(DeliveryAddress, ClosedTableOffersNoEntry)
{
    // No Load is called on this table, and the expected answer is an empty list rather than an
    // exception.
    TFDMemTable never;
    EXPECT_TRUE(addressEntries(never).isEmpty());
}

TEST(DeliveryAddress, ChosenEntryReadsItsRecord)
{
    TFDMemTable table = addressTable();
    // One table serves all the cases, so each call has to find its record whatever the call before
    // it did. Entry -1 comes straight after entry 2: a reader that merely stayed where it was
    // would return " Dépôt " instead of "Siège".
    const struct {
        int entry;
        const char *name;
        const char *complement;
    } cases[] = {
        {1, "Chantier", "Quai 2"},
        {0, "Siège", ""},
        {2, " Dépôt ", ""},
        {-1, "Siège", ""}, // nothing chosen lands on the first record
    };
    for (const auto &c : cases) {
        const DeliveryAddress address = chosenDeliveryAddress(table, c.entry);
        EXPECT_EQ(address.name, QString::fromUtf8(c.name)) << c.entry;
        EXPECT_EQ(address.complement, QString::fromUtf8(c.complement)) << c.entry;
    }
    // The loop compares name and complement; the remaining four fields are checked here on the
    // record that has them all filled.
    const DeliveryAddress second = chosenDeliveryAddress(table, 1);
    EXPECT_EQ(second.address, QStringLiteral("5 place Béraudier"));
    EXPECT_EQ(second.postcode, QStringLiteral("69003"));
    EXPECT_EQ(second.town, QStringLiteral("Lyon"));
    EXPECT_EQ(second.country, QStringLiteral("France"));
}

TEST(CustomerRecord, ReadsTheOrderColumnsOfTheCurrentRow)
{
    payload::DataSetBuilder builder("Client");
    for (const char *column :
         {"CT_Num", "CT_Intitule", "MDP", "Adresse", "Complement", "CodePostal", "Ville", "Pays", "EmailCial"})
        builder.addColumn(column, DataType::dtWideString, 40);
    // Values go in the order of the columns declared above, so a change to one list needs the same
    // change in the other.
    builder.addRow({WideText{u"C0042"}, WideText{u"Réseaux Dupont"}, WideText{u"secret"}, WideText{u"12 rue des Lilas"},
                    WideText{u"Bât. B"}, WideText{u"69003"}, WideText{u"Lyon"}, WideText{u"France"},
                    WideText{u"a@x.example;b@x.example"}});
    TFDMemTable table;
    table.Load(listOf(builder.build()), 0);

    const CustomerRecord record = customerRecordOf(table);
    EXPECT_EQ(record.number, QStringLiteral("C0042"));
    EXPECT_EQ(record.name, QStringLiteral("Réseaux Dupont"));
    EXPECT_EQ(record.address, QStringLiteral("12 rue des Lilas"));
    EXPECT_EQ(record.complement, QStringLiteral("Bât. B"));
    EXPECT_EQ(record.postcode, QStringLiteral("69003"));
    EXPECT_EQ(record.town, QStringLiteral("Lyon"));
    EXPECT_EQ(record.country, QStringLiteral("France"));
    // The two addresses arrive as one text, with the semicolon kept; the record does not split
    // them.
    EXPECT_EQ(record.salesContactEmail, QStringLiteral("a@x.example;b@x.example"));
}

TEST(CustomerRecord, MissingColumnFailsWithTheTableError)
{
    // Of the columns the record needs, the number alone is present. The message names CT_INTITULE
    // although the others are missing too, so the name has to be the first missing column that is
    // looked up.
    payload::DataSetBuilder builder("Client");
    builder.addColumn("CT_NUM", DataType::dtWideString, 17);
    builder.addRow({WideText{u"C0042"}});
    TFDMemTable table;
    table.Load(listOf(builder.build()), 0);
    try {
        customerRecordOf(table);
        // Reached when no exception was thrown. An exception of another type passes the handler
        // below and is reported by the test framework as a failure.
        FAIL() << "no error";
    } catch (const EDatabaseError &error) {
        EXPECT_STREQ(error.what(), "Champ 'CT_INTITULE' non trouvé");
    }
}

TEST(DeliveryAddressFetch, AsksForEveryAddressOfTheAccount)
{
    // The reply has the shape the client expects: an object whose "result" is an array holding the
    // data set list.
    ScriptedServer server([](const RecordedRequest &) {
        const json::Value list = payload::writeDataSetList(payload::TFDJSONDataSets({addressDataSet()}));
        return Reply::json(json::write(json::Object{{"result", json::Array{list}}}));
    });
    TClientModule2 module(loopbackSettings(server.port()));
    const DataSetsOutcome outcome = fetchDeliveryAddresses(*module.ServerMethods1Client(), QStringLiteral("C0042"));
    // The account number travels as the last segment of the path, so a change in the order or
    // number of the arguments shows up here.
    EXPECT_EQ(server.lastRequest().target(), "/datasnap/rest/TServerMethods1/GetAddLivraisonNames/-5/0/C0042/");
    // An assertion that ends the test, since the result is loaded into a table further down.
    ASSERT_TRUE(outcome.result);
    EXPECT_FALSE(outcome.serverError);
    EXPECT_FALSE(outcome.failure);
    TFDMemTable table;
    loadSingleDataSet(table, outcome.result, ExpectedDataSet::DeliveryAddresses);
    EXPECT_EQ(table.RecordCount(), 3);
}

// The data set calls, each against a server that answers, refuses with a 500, answers
// something that is not JSON, or is gone: the outcome says which.
TEST(RemoteCallOutcomes, ResultServerErrorAndFailureAreKeptApart)
{
    using Call = std::function<DataSetsOutcome(TServerMethods1Client &)>;
    // Wrapping each call in the same function type hides its differing arguments, so another
    // remote call can be covered by adding one entry.
    const std::pair<const char *, Call> calls[] = {
        {"delivery addresses",
         [](TServerMethods1Client &p) { return fetchDeliveryAddresses(p, QStringLiteral("C1")); }},
        {"article query",
         [](TServerMethods1Client &p) { return queryArticles(p, QStringLiteral("C1"), QStringLiteral("x")); }},
    };
    enum class Outcome { Result, ServerError, BrokenReply, Unreachable };
    const std::string answer = json::write(
        json::Object{{"result", json::Array{payload::writeDataSetList(payload::TFDJSONDataSets({addressDataSet()}))}}});
    // The reply paired with Unreachable is not served to the client, because in that case the
    // module is pointed at a closed port. It merely fills the pair.
    const std::pair<Outcome, Reply> servers[] = {
        {Outcome::Result, Reply::json(answer)},
        {Outcome::ServerError, Reply::http(500, "Internal Server Error", R"({"error":"table absente"})")},
        {Outcome::BrokenReply, Reply::json("this is not JSON")},
        {Outcome::Unreachable, Reply::json("{}")},
    };
    for (const auto &[name, call] : calls) {
        for (const auto &[kind, reply] : servers) {
            SCOPED_TRACE(std::string(name) + ", outcome " + std::to_string(int(kind)));
            // Each of the eight combinations gets its own server and module, so no connection or
            // recorded request carries over from one to the next.
            ScriptedServer server([reply](const RecordedRequest &) { return reply; });
            TClientModule2 module(
                loopbackSettings(kind == Outcome::Unreachable ? closedLoopbackPort() : server.port()));
            const DataSetsOutcome outcome = call(*module.ServerMethods1Client());
            // Together the three checks demand that exactly one member is set. A 500 fills
            // serverError and leaves failure empty, while a reply that cannot be parsed counts as
            // a failure even though the server did answer.
            EXPECT_EQ(bool(outcome.result), kind == Outcome::Result);
            EXPECT_EQ(bool(outcome.serverError), kind == Outcome::ServerError);
            if (outcome.serverError) {
                // The body of the refusal is handed on as text, unparsed. The surrounding
                // condition avoids reading an absent error, which the check above has already
                // reported.
                EXPECT_EQ(outcome.serverError->ResponseText, QStringLiteral(R"({"error":"table absente"})"));
            }
            EXPECT_EQ(bool(outcome.failure), kind == Outcome::BrokenReply || kind == Outcome::Unreachable);
            if (kind == Outcome::BrokenReply) {
                // The failure is carried as an exception pointer, so it has to be rethrown before
                // its type can be tested.
                EXPECT_THROW(std::rethrow_exception(outcome.failure), ReplyFormatError);
            } else if (kind == Outcome::Unreachable) {
                EXPECT_THROW(std::rethrow_exception(outcome.failure), TransportError);
            }
        }
    }
}
