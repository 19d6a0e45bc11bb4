/*
 * Drives the client proxy against a scripted HTTP server on the local machine. A call goes from
 * TServerMethods1Client through the connection to the server's handler, which picks a reply; the
 * test then checks the recorded request and the values handed back. Covered are how arguments are
 * laid out in the path or the body, how long results and inputs are kept, how threads take turns,
 * and how error and oversized replies become messages. Where a test has a server, it is declared
 * before the module, so the module goes first when both are destroyed.
 */
#include "common/DeploymentSettings.h"
#include "server/payload/DataSetBuilder.h"
#include "server/payload/DataSetList.h"
#include "server/proxy/TClientModule2.h"
#include "server/wire/Failure.h"
#include "server/wire/RestErrorReport.h"
#include "tests/support/HostileReplies.h"
#include "tests/support/ScriptedServer.h"

#include <gtest/gtest.h>

#include <set>
#include <thread>

using namespace solbargo;
using solbargo::testing::RecordedRequest;
using solbargo::testing::Reply;
using solbargo::testing::ScriptedServer;

namespace {

// Points a module at the scripted server through the port that server reports. The timeouts are a
// few seconds, and maxReplyMemoryBytes keeps its default unless a test lowers it.
DeploymentSettings settingsFor(const ScriptedServer &server)
{
    DeploymentSettings s;
    s.host = QStringLiteral("127.0.0.1");
    s.port = server.port();
    s.connectTimeoutMs = 2000;
    s.totalTimeoutMs = 5000;
    return s;
}

// A marshalled list of one dataset with one text column and the given values.
json::Value dataSetList(const std::vector<std::string> &values)
{
    payload::DataSetBuilder builder("Clients");
    builder.addColumn("CT_NUM", payload::DataType::dtWideString, 17);
    for (const std::string &v : values) {
        const std::u16string text = QString::fromStdString(v).toStdU16String();
        builder.addRow({payload::WideText{text}});
    }
    return payload::writeDataSetList(payload::TFDJSONDataSets({builder.build()}));
}

// The list is the single element of the result array, as a function's reply carries it. A kept
// item in the cache test has no such array around it.
std::string dataSetReply(const std::vector<std::string> &values)
{
    return json::write(json::Object{{"result", json::Array{dataSetList(values)}}});
}

} // namespace

TEST(Proxy, TheTableHoldsEveryFunctionOnce)
{
    const auto functions = serverMethods1Functions();
    EXPECT_EQ(functions.size(), 163u);
    // Names and slots must be unique, but CommandText may repeat, so its insert goes unchecked: a
    // function and its _Cache twin call the same server method, as GetCatNiveau0NamesJSON_Cache
    // below shows. The 163 functions thus share 92 methods, and a new table entry changes these
    // counts.
    std::set<std::string> names, slotNames, methods;
    for (const ProxyFunction &f : functions) {
        EXPECT_TRUE(names.insert(f.Name).second) << f.Name;
        EXPECT_TRUE(slotNames.insert(f.SlotName).second) << f.SlotName;
        methods.insert(f.CommandText);
    }
    EXPECT_EQ(methods.size(), 92u);
    const ProxyFunction *cache = findServerMethods1Function(u"GetCatNiveau0NamesJSON_Cache");
    ASSERT_NE(cache, nullptr);
    EXPECT_STREQ(cache->SlotName, "FGetCatNiveau0NamesJSONCommand_Cache");
    EXPECT_STREQ(cache->CommandText, "TServerMethods1.GetCatNiveau0NamesJSON");
    EXPECT_STREQ(findServerMethods1Function(u"DataModuleDestroy")->CommandText,
                 "TServerMethods1.\"DataModuleDestroy\"");
    EXPECT_STREQ(findServerMethods1Function(u"DataModuleDestroy")->RequestType, "POST");
    EXPECT_FALSE(findServerMethods1Function(u"UpdateEMPL")->TakesRequestFilter);
    EXPECT_TRUE(findServerMethods1Function(u"CalculCoef")->TakesRequestFilter);
    EXPECT_EQ(findServerMethods1Function(u"GetRepresentantNames")->Parameters.size(), 1u);
    // The return value counts as a parameter: GetRepresentantJSON has its one bool argument and
    // its result.
    EXPECT_EQ(findServerMethods1Function(u"GetRepresentantJSON")->Parameters.size(), 2u);
    EXPECT_EQ(findServerMethods1Function(u"getevolutioncanames"), nullptr) << "names are exact";
}

TEST(Proxy, TheModuleMakesOneProxyOnFirstUse)
{
    ScriptedServer server([](const RecordedRequest &) { return Reply::json(R"({"result":["x"]})"); });
    TClientModule2 module(settingsFor(server));
    EXPECT_TRUE(module.InstanceOwner());
    TServerMethods1Client *proxy = module.ServerMethods1Client();
    EXPECT_EQ(proxy, module.ServerMethods1Client());
    EXPECT_TRUE(proxy->InstanceOwner());
    EXPECT_TRUE(server.requests().empty()) << "making the proxy sends nothing";
    // 2 is the position of EchoString in the function table, the index under which the proxy keeps
    // its command.
    EXPECT_EQ(proxy->existingCommand(2), nullptr) << "commands are made on first use";
    EXPECT_EQ(proxy->EchoString(QStringLiteral("x")), QStringLiteral("x"));
    EXPECT_NE(proxy->existingCommand(2), nullptr);
}

TEST(Proxy, TypedFunctionsSendTheirArgumentsAndReadTheirResults)
{
    // The handler picks the reply by the method name between slashes; the calls without a case of
    // their own get a single true.
    ScriptedServer server([](const RecordedRequest &r) {
        const std::string t = r.target();
        // Outputs are filled in order: 4 goes to size and the bytes 137, 80, 78, 71 to the
        // returned stream.
        if (t.find("/GetPhoto/") != std::string::npos)
            return Reply::json(R"({"result":[4,[137,80,78,71]]})");
        if (t.find("/ArticleExist/") != std::string::npos)
            return Reply::json(R"({"result":[1]})"); // one element feeds dp and the return value
        if (t.find("/Document_FindReference/") != std::string::npos)
            return Reply::json(R"({"result":[1.5,2.25,"R","D","F",true]})");
        if (t.find("/GetRepresentantJSON/") != std::string::npos)
            return Reply::json(R"({"result":[{"z":1,"a":[2]}]})");
        return Reply::json(R"({"result":[true]})");
    });
    TClientModule2 module(settingsFor(server));
    TServerMethods1Client &p = *module.ServerMethods1Client();

    qint64 size = -1;
    // size is an output only, so its -1 is not in the path, which ends after the name. The space
    // becomes %20 and the slash %2F, since a bare slash would start another argument.
    const TStream photo = p.GetPhoto(QStringLiteral("A B/C"), size);
    EXPECT_EQ(server.lastRequest().target(), "/datasnap/rest/TServerMethods1/GetPhoto/A%20B%2FC/");
    EXPECT_EQ(size, 4);
    EXPECT_EQ(photo, QByteArray("\x89PNG"));

    // dp goes both ways: 7 is sent as the last path segment, then the reply overwrites it with 1.
    qint32 dp = 7;
    EXPECT_TRUE(p.ArticleExist(QStringLiteral("D"), QStringLiteral("X"), dp));
    EXPECT_EQ(server.lastRequest().target(), "/datasnap/rest/TServerMethods1/ArticleExist/D/X/7/");
    EXPECT_EQ(dp, 1);

    // Whole doubles travel as 1 and 2 without a decimal part. The reply's six elements fill the
    // five references in order and then the return value.
    double buy = 1, sell = 2;
    QString ref = QStringLiteral("r"), design = QStringLiteral("d"), supplier = QStringLiteral("f");
    EXPECT_TRUE(p.Document_FindReference(QStringLiteral("a"), buy, sell, ref, design, supplier));
    EXPECT_EQ(server.lastRequest().target(), "/datasnap/rest/TServerMethods1/Document_FindReference/a/1/2/r/d/f/");
    EXPECT_EQ(buy, 1.5);
    EXPECT_EQ(sell, 2.25);
    EXPECT_EQ(ref, QStringLiteral("R"));
    EXPECT_EQ(supplier, QStringLiteral("F"));

    const auto object = p.GetRepresentantJSON(true);
    EXPECT_EQ(server.lastRequest().target(), "/datasnap/rest/TServerMethods1/GetRepresentantJSON/True/");
    EXPECT_EQ(json::write(*object), R"({"z":1,"a":[2]})");

    // Of the characters in these arguments only the slash is escaped; @, < and > go as they are.
    EXPECT_TRUE(p.EmailSmtp(QStringLiteral("a@b.c"), QStringLiteral("d@e.f"), QStringLiteral("Sujet"),
                            QStringLiteral("<p>x</p>")));
    EXPECT_EQ(server.lastRequest().target(), "/datasnap/rest/TServerMethods1/EmailSmtp/a@b.c/d@e.f/Sujet/<p>x<%2Fp>/");
    p.UpdateEMPL(QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"));
    EXPECT_EQ(server.lastRequest().target(), "/datasnap/rest/TServerMethods1/UpdateEMPL/1/2/3/");
    // A null argument is still sent, as the JSON text null in the body of a POST.
    p.DataModuleCreate(json::Value());
    EXPECT_EQ(server.lastRequest().requestLine, "POST /datasnap/rest/TServerMethods1/%22DataModuleCreate%22/ HTTP/1.1");
    EXPECT_EQ(server.lastRequest().body, "null");
}

TEST(Proxy, ALongOrderMailGoesAsAPostToTheQuotedMethod)
{
    ScriptedServer server([](const RecordedRequest &) { return Reply::json(R"({"result":[true]})"); });
    TClientModule2 module(settingsFor(server)); // requests lines up to 8000 bytes
    std::string html = "<html><body><table>";
    // Each row takes more than 140 bytes, so 60 of them pass 8,400 bytes and the call no longer
    // fits a request line of 8,000. That is what turns it into a POST.
    for (int line = 1; line <= 60; ++line)
        html += "<tr style=\"border-bottom:1px solid #ccc\"><td>CAB" + std::to_string(line)
                + "</td><td>C\u00e2ble RJ45 cat. 6A S/FTP 3 m</td><td style=\"text-align:right\">P.U: 12,50 "
                  "\u20ac</td></tr>";
    html += "</table></body></html>";
    EXPECT_TRUE(module.ServerMethods1Client()->EmailSmtp(QStringLiteral("a@b.c"), QStringLiteral("d@e.f"),
                                                         QStringLiteral("Commande"), QString::fromUtf8(html)));
    const RecordedRequest r = server.lastRequest();
    // The expected line is shorter than 80 characters, so the cut hides no difference; it keeps a
    // failure from printing an overlong request line.
    EXPECT_EQ(r.requestLine.substr(0, 80), "POST /datasnap/rest/TServerMethods1/%22EmailSmtp%22/ HTTP/1.1");
    // Several inputs go as an array named _parameters, in the order of the arguments. EXPECT_TRUE
    // with a shortened message avoids printing two whole bodies on failure.
    EXPECT_TRUE(r.body == json::write(json::Object{{"_parameters", json::Array{"a@b.c", "d@e.f", "Commande", html}}}))
        << r.body.substr(0, 200);
}

TEST(Proxy, ALongCallWithOneInputSendsItsValueAloneInTheBody)
{
    // The body is pasted into the reply unquoted, so this works only if it is a complete JSON
    // value.
    ScriptedServer server([](const RecordedRequest &r) { return Reply::json("{\"result\":[" + r.body + "]}"); });
    TClientModule2 module(settingsFor(server));
    // 9,000 characters exceed the request line limit; the é and the quote show that encoding and
    // escaping survive the way out and back.
    const QString text = QString(9000, QLatin1Char('x')) + QStringLiteral(" é\"");
    EXPECT_EQ(module.ServerMethods1Client()->EchoString(text), text);
    const RecordedRequest r = server.lastRequest();
    EXPECT_EQ(r.requestLine, "POST /datasnap/rest/TServerMethods1/%22EchoString%22/ HTTP/1.1");
    EXPECT_EQ(r.body, "\"" + std::string(9000, 'x') + " é\\\"\"") << "one body parameter: its JSON value alone";
}

TEST(Proxy, DataSetListsLiveUntilTheNextCallOfTheSameFunction)
{
    // Counts the calls of the list function only, since EchoString returns before it. Calls 1 and
    // 2 give lists, 3 gives null and 4 serves the proxy that does not own its instances.
    int call = 0;
    ScriptedServer server([&call](const RecordedRequest &r) {
        if (r.target().find("/EchoString/") != std::string::npos)
            return Reply::json(R"({"result":["e"]})");
        return Reply::json(++call == 3 ? std::string(R"({"result":[null]})")
                                       : dataSetReply({"C" + std::to_string(call)}));
    });
    TClientModule2 module(settingsFor(server));
    TServerMethods1Client &p = *module.ServerMethods1Client();

    // The returned shared_ptr ends with this statement, so from here the weak_ptr stays alive only
    // through the proxy's own reference.
    std::weak_ptr<const TFDJSONDataSets> first =
        p.Get_ClientArticlesUserNames(QStringLiteral("u"), QStringLiteral("p"));
    ASSERT_FALSE(first.expired()) << "the proxy keeps the list it returned";
    EXPECT_EQ(first.lock()->count(), 1);
    p.EchoString(QStringLiteral("other function"));
    EXPECT_FALSE(first.expired()) << "another function's call leaves it alive";
    // Held as a shared_ptr, unlike first, so the list outlasts the next call of the function.
    const auto second = p.Get_ClientArticlesUserNames(QStringLiteral("u"), QStringLiteral("p"));
    EXPECT_TRUE(first.expired()) << "the next call of the same function frees it";
    EXPECT_EQ(p.Get_ClientArticlesUserNames(QStringLiteral("u"), QStringLiteral("p")), nullptr)
        << "a null return value gives no list";
    EXPECT_EQ(second->count(), 1) << "a list the caller kept stays valid";

    TServerMethods1Client notOwner(module.DSRestConnection1, false);
    std::weak_ptr<const TFDJSONDataSets> mine =
        notOwner.Get_ClientArticlesUserNames(QStringLiteral("u"), QStringLiteral("p"));
    EXPECT_TRUE(mine.expired()) << "without instance ownership only the caller holds the list";
}

TEST(Proxy, CacheFunctionsAskTheServerToKeepTheResult)
{
    // A cache reply has application/rest as its type and gives the path of a kept item in place of
    // a stream or dataset list. A later GET on /datasnap/cache/ plus that path fetches the value,
    // whose result is not wrapped in a further array: [137,80] here, against [4,[137,80,78,71]]
    // for the plain GetPhoto above.
    ScriptedServer server([](const RecordedRequest &r) {
        const std::string t = r.target();
        if (r.method() == "DELETE")
            return Reply::json(R"({"result":[true]})");
        if (t == "/datasnap/cache/0/0/1")
            return Reply::json(R"({"result":[137,80]})");
        if (t == "/datasnap/cache/0/0/0")
            return Reply::json(json::write(json::Object{{"result", dataSetList({"K1", "K2"})}}));
        if (t.find("GetPhoto") != std::string::npos)
            return Reply::http(200, "OK", R"({"result":[2,"0/0/1"],"cacheId":0,"cmdIndex":0})",
                               {"Content-Type: application/rest"});
        return Reply::http(200, "OK", R"({"result":["0/0/0"],"cacheId":0,"cmdIndex":0})",
                           {"Content-Type: application/rest"});
    });
    TClientModule2 module(settingsFor(server));
    TServerMethods1Client &p = *module.ServerMethods1Client();

    const auto handle = p.GetCatNiveau0Names_Cache(QStringLiteral("1"), QStringLiteral("2"));
    RecordedRequest r = server.lastRequest();
    EXPECT_EQ(r.target(), "/datasnap/rest/TServerMethods1/GetCatNiveau0Names/1/2/");
    EXPECT_EQ(r.header("Accept"), "application/rest");
    EXPECT_EQ(handle->ItemPath(), QStringLiteral("0/0/0"));
    const auto kept = handle->GetValue();
    ASSERT_EQ(kept->count(), 1);
    EXPECT_EQ(kept->dataSet(0).rowCount(), 2u);

    qint64 size = 0;
    const auto photo = p.GetPhoto_Cache(QStringLiteral("REF"), size);
    // The size comes with the first reply, before the stream itself is fetched.
    EXPECT_EQ(size, 2);
    EXPECT_EQ(photo->ItemPath(), QStringLiteral("0/0/1"));
    EXPECT_EQ(photo->GetValue(), QByteArray("\x89P"));
    r = server.lastRequest();
    EXPECT_EQ(r.requestLine, "GET /datasnap/cache/0/0/1 HTTP/1.1");
    EXPECT_EQ(r.header("Accept"), "application/JSON");

    // The DELETE names only the first number of the item path 0/0/1, which is the reply's cacheId.
    photo->Delete();
    EXPECT_EQ(server.lastRequest().requestLine, "DELETE /datasnap/cache/0 HTTP/1.1");
}

TEST(Proxy, ReportRestErrorUsesTheFirstMemberOfTheBody)
{
    // Nothing is sent in this test; the connection is there for its session, which a
    // SessionExpired member clears.
    TDSRestConnection c;
    const struct {
        // The first member counts whatever its name, so message wins over a later error. A value
        // that is not text is shown as JSON, and a body without a member to take, such as an
        // array, HTML or {}, is shown whole.
        const char *body;
        const char *text;
        bool clearsSession;
    } cases[] = {
        {R"({"error":"Table introuvable"})", "Lecture Stock Articles erreur: Table introuvable", false},
        {R"({"SessionExpired":"Session perdue"})", "Lecture Stock Articles erreur: Session perdue", true},
        {R"({"message":"premier","error":"second"})", "Lecture Stock Articles erreur: premier", false},
        {R"({"error":{"code":5}})", "Lecture Stock Articles erreur: {\"code\":5}", false},
        {"", "Lecture Stock Articles erreur: ", false},
        {"<HTML><BODY><B>403 Forbidden</B></BODY></HTML>",
         "Lecture Stock Articles erreur: <HTML><BODY><B>403 Forbidden</B></BODY></HTML>", false},
        {R"(["error"])", "Lecture Stock Articles erreur: [\"error\"]", false},
        {"{}", "Lecture Stock Articles erreur: {}", false},
    };
    for (const auto &tc : cases) {
        // Set anew for each case, or the session cleared by the second would make those after it
        // fail.
        c.SetSessionID(QStringLiteral("1.2.3"));
        const TDSRestProtocolException e(500, QStringLiteral("HTTP/1.1 500"), QString::fromUtf8(tc.body));
        EXPECT_EQ(ReportRestErrorText(c, QStringLiteral("Lecture Stock Articles erreur"), e).toStdString(), tc.text);
        EXPECT_EQ(c.SessionID().isEmpty(), tc.clearsSession) << tc.body;
    }
}

TEST(Proxy, CallsFromSeveralThreadsTakeTurns)
{
    std::atomic<int> inFlight{0}, maxInFlight{0};
    ScriptedServer server([&](const RecordedRequest &r) {
        maxInFlight = std::max(maxInFlight.load(), ++inFlight);
        // The pause keeps a request open long enough for an overlapping one to raise inFlight to
        // 2.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        --inFlight;
        const std::string t = r.target();
        // The target ends with a slash, so the last argument lies between the final two:
        // .../EchoString/t1-2/ gives t1-2.
        const std::size_t end = t.size() - 1, start = t.rfind('/', end - 1) + 1;
        return Reply::json(R"({"result":[")" + t.substr(start, end - start) + "\"]}");
    });
    TClientModule2 module(settingsFor(server));
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < 25; ++i) {
                const QString mine = QStringLiteral("t%1-%2").arg(t).arg(i);
                // Thread and round are in the text, so an answer meant for another call counts as
                // wrong.
                if (module.ServerMethods1Client()->EchoString(mine) != mine)
                    ++wrong;
            }
        });
    for (auto &t : threads)
        t.join();
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(maxInFlight, 1);
    EXPECT_EQ(server.requests().size(), 100u);
    EXPECT_EQ(server.connectionsAccepted(), 1) << "the turns share one connection";
}

TEST(Proxy, InputsAreForgottenOnceTheCallIsOver)
{
    ScriptedServer server([](const RecordedRequest &) { return Reply::json(R"({"result":["X1"]})"); });
    TClientModule2 module(settingsFor(server));
    TServerMethods1Client &p = *module.ServerMethods1Client();
    EXPECT_EQ(p.Check_Client_Login(QStringLiteral("login"), QStringLiteral("s3cret")), QStringLiteral("X1"));
    // The table is contiguous, so the distance from its start is the index of the command.
    const int index = int(findServerMethods1Function(u"Check_Client_Login") - serverMethods1Functions().data());
    const TDSRestCommand *command = p.existingCommand(index);
    ASSERT_NE(command, nullptr);
    EXPECT_TRUE(command->Parameters[0].isNull());
    EXPECT_TRUE(command->Parameters[1].isNull()) << "the password does not stay in the command";
    EXPECT_EQ(command->Parameters[2].Value, ParamValue(QStringLiteral("X1"))) << "results stay";
}

TEST(Proxy, AReplyBeyondTheMemoryBudgetIsRefusedWithAFrenchMessage)
{
    const std::string four = solbargo::testing::amplifyingReply(4);
    ScriptedServer server([&four](const RecordedRequest &) { return Reply::json(four); });
    DeploymentSettings settings = settingsFor(server);
    settings.maxReplyMemoryBytes = 64ll << 20; // two of the four datasets
    TClientModule2 module(settings);
    try {
        module.ServerMethods1Client()->Get_ClientArticlesCatalogueNames(QStringLiteral("C1"), QStringLiteral("x"));
        FAIL() << "four amplifying datasets went through a budget of two";
    } catch (const ReplyTooLargeError &e) {
        EXPECT_STREQ(e.what(), "Réponse du serveur refusée : ses données occuperaient plus de 64 Mo de mémoire.");
        // Positions count from 0, so it is the third dataset that breaks the budget, after two
        // fitted in.
        EXPECT_TRUE(e.detail.contains(QLatin1String("dataset 'Articles2' (position 2)"))) << e.detail.toStdString();
    }

    // The same reply with the default budget, so that the limit and not the data is shown to cause
    // the refusal.
    TClientModule2 roomy(settingsFor(server));
    EXPECT_EQ(roomy.ServerMethods1Client()
                  ->Get_ClientArticlesCatalogueNames(QStringLiteral("C1"), QStringLiteral("x"))
                  ->count(),
              4)
        << "the default budget takes them";
}

TEST(Proxy, HostileRepliesEndInAFrenchMessageWithTheirDetail)
{
    // A dataset of 31 MiB of zeros in a 46 KB reply: a name every two bytes, until the count
    // the dictionary's indexes allow.
    const std::string zeroNames = solbargo::testing::zeroDictionaryReply(std::size_t(31) << 20);
    // A flat array of a million zeros for the guest sign-in's dataset list.
    const std::string flat = solbargo::testing::flatArrayReply(2'000'000);
    // Get_ClientArticlesUserNames gets the flat array, Get_ClientArticlesCatalogueNames the
    // dictionary of zeros.
    ScriptedServer server([&](const RecordedRequest &r) {
        return Reply::json(r.target().find("UserNames") != std::string::npos ? flat : zeroNames);
    });
    // Turns whatever a call throws into the text for the user and the details behind it. A call
    // that throws nothing yields "(no error)", so the comparisons below fail with a readable text.
    const auto failureOf = [](auto call) {
        try {
            call();
        } catch (...) {
            return describeFailure(std::current_exception());
        }
        return Failure{QStringLiteral("(no error)"), {}};
    };
    TClientModule2 module(settingsFor(server));
    const Failure names = failureOf([&] {
        module.ServerMethods1Client()->Get_ClientArticlesCatalogueNames(QStringLiteral("C1"), QStringLiteral("x"));
    });
    EXPECT_EQ(names.text, QStringLiteral("Le serveur a envoyé une réponse illisible. Réessayez ; si cela se reproduit, "
                                         "prévenez votre commercial."));
    EXPECT_TRUE(names.details.contains(QLatin1String("name dictionary holds more than 65536 names")))
        << names.details.toStdString();

    DeploymentSettings settings = settingsFor(server);
    // 32 MiB is 33,554,432 bytes, and at 64 bytes a value that gives the 524,288 named in the
    // details.
    settings.maxReplyMemoryBytes = 32ll << 20; // half a million values at most
    TClientModule2 small(settings);
    const Failure values = failureOf([&] {
        small.ServerMethods1Client()->Get_ClientArticlesUserNames(QStringLiteral("INVIT"), QStringLiteral("SB24"));
    });
    EXPECT_EQ(values.text,
              QStringLiteral("Réponse du serveur refusée : ses données occuperaient plus de 32 Mo de mémoire."));
    EXPECT_TRUE(values.details.contains(QLatin1String("more than the 524288 it may hold")))
        << values.details.toStdString();
    // Within the limit the array is read, and refused for what it is.
    const Failure notAList = failureOf([&] {
        module.ServerMethods1Client()->Get_ClientArticlesUserNames(QStringLiteral("INVIT"), QStringLiteral("SB24"));
    });
    EXPECT_TRUE(notAList.details.contains(QLatin1String("expected an object or null, found a array")))
        << notAList.details.toStdString();
}

TEST(Proxy, TheBuffersOfAListLetGoOfServeTheNextReply)
{
    std::vector<std::string> rows;
    for (int i = 0; i < 20'000; ++i)
        rows.push_back("C" + std::to_string(i));
    const std::string reply = dataSetReply(rows);
    ScriptedServer server([&reply](const RecordedRequest &) { return Reply::json(reply); });
    TClientModule2 module(settingsFor(server));
    TServerMethods1Client &p = *module.ServerMethods1Client();
    const payload::BufferPool &pool = *module.DSRestConnection1.bufferPool();

    // The inflated stream goes back to the pool once read; the table's values stay in use.
    auto list = p.Get_ClientArticlesUserNames(QStringLiteral("u"), QStringLiteral("p"));
    const std::size_t afterOneReply = pool.keptBytes();
    EXPECT_GT(afterOneReply, 0u);
    p.EchoString(QStringLiteral("x"));
    // Dropping the caller's reference frees nothing yet: the proxy holds the first list until the
    // next call of the same function.
    list.reset();
    list = p.Get_ClientArticlesUserNames(QStringLiteral("u"), QStringLiteral("p")); // the proxy lets go of the first
    const std::size_t withBothLists = pool.keptBytes();
    list.reset();
    list = p.Get_ClientArticlesUserNames(QStringLiteral("u"), QStringLiteral("p"));
    EXPECT_EQ(pool.keptBytes(), withBothLists) << "the third reply took the second's buffers and gave back the first's";
    EXPECT_EQ(list->dataSet(0).rowCount(), 20'000u);
}
