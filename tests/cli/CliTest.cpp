/*
 * Runs the command-line program as a separate process and checks what a script would see: exit
 * code, standard output and standard error. For calls, a scripted server in the test answers by
 * method name and records the requests, so both the printed line and what went over the wire can
 * be checked. The file commands work on sample data sets and feed the output of one run into the
 * next. Across the tests, exit code 2 stands for bad arguments or a bad file, 3 for an HTTP error,
 * 4 for a server out of reach and 5 for a success reply that cannot be used.
 */
#include "server/json/JsonValue.h"
#include "tests/support/RealSamples.h"
#include "tests/support/ScriptedServer.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace json = solbargo::json;
using solbargo::testing::RecordedRequest;
using solbargo::testing::Reply;
using solbargo::testing::ScriptedServer;

namespace {

// The outputs are kept as raw bytes, zeros included, because encode writes a binary file to
// standard output.
struct CliRun {
    int exitCode;
    std::string out;
    std::string err;
};

CliRun cli(const QStringList &args, const QByteArray &input = {})
{
    QProcess p;
    p.start(QStringLiteral(SOLBARGO_CLI), args);
    p.write(input);
    // Closing the input gives the program its end of file; without it, batch would keep waiting
    // for another line until the time limit below.
    p.closeWriteChannel();
    p.waitForFinished(30'000);
    return {p.exitCode(), p.readAllStandardOutput().toStdString(), p.readAllStandardError().toStdString()};
}

QStringList at(const ScriptedServer &server, QStringList args)
{
    return QStringList{QStringLiteral("--host"), QStringLiteral("127.0.0.1"), QStringLiteral("--port"),
                       QString::number(server.port())}
           + args;
}

// Matches the method name between slashes, so a name that is merely part of a longer one does not
// match. Methods not listed get the 500 at the end, which several tests use on purpose.
Reply route(const RecordedRequest &r)
{
    const std::string t = r.target();
    if (t.find("/EchoString/") != std::string::npos)
        return Reply::json(R"({"result":["Bonjour à tous"]})", "dssession=11.22.33,dssessionexpires=1200000");
    // Output parameters come first and the return value last: [3,true] is printed as result true
    // with dp 3.
    if (t.find("/ArticleExist/") != std::string::npos)
        return Reply::json(R"({"result":[3,true]})");
    if (t.find("/GetPhoto/") != std::string::npos)
        return Reply::json(R"({"result":[3,[137,80,78]]})");
    // A cached result is recognised by its content type and holds an item path in place of the
    // value.
    if (t.find("/GetCatNiveau0Names/") != std::string::npos)
        return Reply::http(200, "OK", R"({"result":["0/0/0"],"cacheId":0,"cmdIndex":0})",
                           {"Content-Type: application/rest"});
    // Valid JSON with a success status, but "result" is an object where an array is expected.
    if (t.find("/Check_Client_Login/") != std::string::npos)
        return Reply::json(R"({"result":{"not":"an array"}})");
    // The error comes with a success status, so the status alone cannot tell the program that the
    // call failed.
    if (t.find("/ReverseString/") != std::string::npos)
        return Reply::json(R"({"error":"Compte CLT009 bloqu\u00e9 : appelez le service client."})");
    return Reply::http(500, "Internal Server Error",
                       R"({"error":"TServerMethods1.Nope method not found in the server method list"})");
}

// Opened without the text flag, so line endings are not translated and binary files compare byte
// for byte.
std::string readFile(const QString &path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll().toStdString();
}

} // namespace

// The expected lines fix the output format for scripts, key order included. Bytes are printed as
// base64: 137, 80, 78 becomes "iVBO". Each case is its own process, so the session received by the
// first is not carried into the second.
TEST(Cli, CallPrintsResultOutputsAndSession)
{
    ScriptedServer server(route);
    const struct {
        QStringList args;
        const char *line;
    } cases[] = {
        {{"call", "EchoString", "x y"}, R"({"result":"Bonjour à tous","out":{},"session":"11.22.33"})"},
        {{"call", "ArticleExist", "D", "X", "7"}, R"({"result":true,"out":{"dp":3},"session":""})"},
        {{"call", "GetPhoto", "REF 1"}, R"({"result":{"base64":"iVBO"},"out":{"size":3},"session":""})"},
        {{"call", "GetCatNiveau0Names_Cache", "1", "2"}, R"({"result":{"itemPath":"0/0/0"},"out":{},"session":""})"},
    };
    for (const auto &c : cases) {
        const CliRun run = cli(at(server, c.args));
        EXPECT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(run.out, std::string(c.line) + "\n");
    }
    // One request per run, so the index into requests() is the index of the case. The _Cache
    // variant calls the same server method and differs by its Accept header.
    EXPECT_EQ(server.requests()[0].target(), "/datasnap/rest/TServerMethods1/EchoString/x%20y/");
    EXPECT_EQ(server.requests()[2].target(), "/datasnap/rest/TServerMethods1/GetPhoto/REF%201/");
    EXPECT_EQ(server.requests()[3].header("Accept"), "application/rest");
}

TEST(Cli, ArgumentsAreConvertedByTheMethodTable)
{
    ScriptedServer server(route);
    CliRun run = cli(at(server, {"call", "GetRepresentantJSON", "tRuE"}));
    // The route answers these methods with a 500, so only the request is checked, not the exit
    // code. A boolean is accepted in any mix of case and sent as "True"; below, 1e-5 is sent as
    // "1E-5".
    EXPECT_EQ(server.lastRequest().target(), "/datasnap/rest/TServerMethods1/GetRepresentantJSON/True/");
    run = cli(at(server, {"--session", "5.6.7", "call", "Document_FindPrice", "a", "-3", "2.5", "1e-5"}));
    EXPECT_EQ(server.lastRequest().target(), "/datasnap/rest/TServerMethods1/Document_FindPrice/a/-3/2.5/1E-5/");
    EXPECT_EQ(server.lastRequest().header("Pragma"), "dssession=5.6.7");

    const std::size_t before = server.requests().size();
    // A word that is no boolean, a missing argument and an unknown method are among the cases
    // refused before any connection is needed, which the unchanged request count confirms.
    for (const QStringList &bad :
         {QStringList{"call", "GetRepresentantJSON", "oui"}, QStringList{"call", "EchoString"},
          QStringList{"call", "GetAddLivraisonNames", "x", "0", "C1"}, QStringList{"call", "NoSuchMethod"}}) {
        run = cli(at(server, bad));
        EXPECT_EQ(run.exitCode, 2) << bad.join(' ').toStdString();
        EXPECT_FALSE(run.err.empty());
    }
    EXPECT_EQ(server.requests().size(), before) << "bad arguments never reach the server";
}

TEST(Cli, FailuresHaveTheirExitCodes)
{
    ScriptedServer server(route);
    CliRun run = cli(at(server, {"call", "DoUserLogin", "a", "b"}));
    EXPECT_EQ(run.exitCode, 3);
    // A server error is reported twice: as JSON on standard output for a program to parse, and as
    // text on standard error for a person.
    const json::Value error = json::parse(run.out);
    EXPECT_EQ(error.find("error")->find("status")->asNumber().i, 500);
    EXPECT_EQ(error.find("error")->find("message")->asString(),
              "HTTP/1.1 500 Internal Server Error:\r\nTServerMethods1.Nope method not found in the server method list");
    EXPECT_NE(run.err.find("method not found"), std::string::npos);

    run = cli(at(server, {"call", "Check_Client_Login", "a", "b"}));
    EXPECT_EQ(run.exitCode, 5) << "a success reply that is not a result";
    run = cli(at(server, {"call", "ReverseString", "x"}));
    EXPECT_EQ(run.exitCode, 5) << "a success reply that holds the server's error";
    EXPECT_EQ(run.err, "Le serveur a signalé une erreur : Compte CLT009 bloqué : appelez le service client.\n");

    int closedPort;
    {
        // Borrows a port that was free a moment ago: the server is destroyed at the end of this
        // block, so nothing listens there when the program connects.
        ScriptedServer gone(route);
        closedPort = gone.port();
    }
    run = cli({"--host", "127.0.0.1", "--port", QString::number(closedPort), "call", "EchoString", "x"});
    EXPECT_EQ(run.exitCode, 4);
    // No reply came, so standard output stays empty, unlike after an HTTP error, and standard
    // error holds exactly one line.
    EXPECT_TRUE(run.out.empty());
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
}

TEST(Cli, BatchKeepsOneConnectionAndGoesOnAfterErrors)
{
    ScriptedServer server(route);
    // The second line cannot be parsed and the third meets the 500, so the last one shows that the
    // batch survives both kinds of failure. Its 7 is a JSON number, where the command line passes
    // text.
    const QByteArray input = "{\"method\": \"EchoString\", \"args\": [\"a\"]}\n"
                             "not json\n"
                             "{\"method\": \"DoUserLogin\", \"args\": [\"u\", \"p\"]}\n"
                             "{\"method\": \"ArticleExist\", \"args\": [\"D\", \"X\", 7]}\n";
    const CliRun run = cli(at(server, {"batch"}), input);
    // Failures of single lines are told in their own output lines and do not change the exit code
    // of the batch.
    EXPECT_EQ(run.exitCode, 0);
    QStringList lines = QString::fromStdString(run.out).split('\n', Qt::SkipEmptyParts);
    // One output line for each input line, in the same order, so a script can pair them by
    // position.
    ASSERT_EQ(lines.size(), 4) << run.out;
    EXPECT_EQ(lines[0].toStdString(), R"({"result":"Bonjour à tous","out":{},"session":"11.22.33"})");
    EXPECT_NE(lines[1].indexOf(QLatin1String("\"error\"")), -1);
    EXPECT_NE(lines[2].indexOf(QLatin1String("\"status\":500")), -1);
    EXPECT_EQ(lines[3].toStdString(), R"({"result":true,"out":{"dp":3},"session":""})")
        << "the session ended with the error reply";
    EXPECT_EQ(server.connectionsAccepted(), 1);
    ASSERT_EQ(server.requests().size(), 3u) << "the unreadable line never reaches the server";
    // Unlike separate runs, a batch hands the session of one reply on to the next request; after
    // the error reply, the third request goes out without one.
    EXPECT_EQ(server.requests()[1].header("Pragma"), "dssession=11.22.33");
    EXPECT_FALSE(server.requests()[2].hasHeader("Pragma"));
}

// Takes a real file through decode and encode and expects the same bytes back, then does the same
// by way of a server reply and CSV.
TEST(Cli, DecodeAndEncodeRebuildARealFile)
{
    SKIP_WITHOUT_REAL_SAMPLES();
    QTemporaryDir dir;
    const QString fixture = QString::fromStdString(solbargo::testing::realSampleFolder() + "/worktypes_v15.fds");
    const CliRun decoded = cli({"decode", fixture});
    ASSERT_EQ(decoded.exitCode, 0) << decoded.err;
    const json::Value doc = json::parse(decoded.out);
    const json::Value &dataSet = doc.find("datasets")->asArray().at(0);
    EXPECT_EQ(dataSet.find("version")->asNumber().i, 15);
    EXPECT_EQ(dataSet.find("rows")->asArray().size(), 9u);
    EXPECT_EQ(json::write(dataSet.find("rows")->asArray()[0]),
              R"([1,"{632FD690-23DE-4F16-BFB2-7C48C785E60B}","Cruise",null])");

    const QString jsonPath = dir.filePath(QStringLiteral("w.json"));
    QFile out(jsonPath);
    out.open(QIODevice::WriteOnly);
    out.write(QByteArray::fromStdString(decoded.out));
    // Closing flushes the file, which the next process would otherwise read empty or cut short.
    out.close();
    const CliRun encoded = cli({"encode", jsonPath});
    ASSERT_EQ(encoded.exitCode, 0) << encoded.err;
    std::string original = readFile(fixture), rebuilt = encoded.out;
    // Stops here if the sizes differ, so the masking below works on two buffers of equal length.
    ASSERT_EQ(rebuilt.size(), original.size());
    // Bytes 6 and 7 are header padding that need not survive the round trip; they are masked in
    // both copies so that the rest can be compared exactly.
    original.replace(6, 2, "..");
    rebuilt.replace(6, 2, "..");
    EXPECT_EQ(rebuilt, original) << "byte for byte, header padding aside";

    // With --envelope the data set is wrapped as a server reply, and decode has to find it in
    // there without being told which form it was given.
    const CliRun envelope = cli({"encode", "--envelope", jsonPath});
    const QString replyPath = dir.filePath(QStringLiteral("reply.json"));
    QFile reply(replyPath);
    reply.open(QIODevice::WriteOnly);
    reply.write(QByteArray::fromStdString(envelope.out));
    reply.close();
    const CliRun again = cli({"decode", "--csv", replyPath});
    EXPECT_EQ(again.exitCode, 0) << again.err;
    // CSV lines end in CRLF, so the text before the first one is the row of column names.
    EXPECT_EQ(again.out.substr(0, again.out.find("\r\n")), "id,jguid,name,icon_id");
}

TEST(Cli, ABadFileSaysWhatAndWhere)
{
    SKIP_WITHOUT_REAL_SAMPLES();
    QTemporaryDir dir;
    std::string cut = readFile(QString::fromStdString(solbargo::testing::realSampleFolder() + "/nextcust.FDS"));
    // Keeps the start of a real file, so the header can still be read and the fault lies further
    // in, where the data stops.
    cut.resize(300);
    const QString path = dir.filePath(QStringLiteral("cut.fds"));
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(QByteArray::fromStdString(cut));
    f.close();
    const CliRun run = cli({"decode", path});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    // The message has to give the position in the file, not merely say that it is unreadable.
    EXPECT_NE(run.err.find("byte"), std::string::npos) << run.err;
}
