/*
 * Runs the command-line client as a separate process against a live demo server and checks its
 * output and exit code. Calls go in either as JSON lines on standard input (`batch`) or as plain
 * arguments (`call`). runCli turns the output into parsed lines in printed order, and the tests
 * pick answers out by index. A line carries `result` when the call worked and `error` when the
 * server refused it.
 */
#include "DemoServerProcess.h"
#include "server/json/JsonValue.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>

using namespace solbargo;
using solbargo::demo::test::DemoServerProcess;

namespace {

// Runs solbargo-cli against the server; one JSON line per call on stdout.
std::vector<json::Value> runCli(const DemoServerProcess &server, const QStringList &arguments, const QByteArray &input,
                                int expectedExit = 0)
{
    QProcess cli;
    cli.start(QStringLiteral(SOLBARGO_CLI), QStringList{QStringLiteral("--host"), QStringLiteral("127.0.0.1"),
                                                        QStringLiteral("--port"), QString::number(server.port())}
                                                + arguments);
    cli.write(input);
    // Closing standard input marks the end of the calls, so a command that reads to the end of its
    // input can finish.
    cli.closeWriteChannel();
    // The checks here are non-fatal because gtest's ASSERT macros need a function returning void.
    // The caller therefore still gets whatever was printed and has to check the number of lines
    // itself.
    EXPECT_TRUE(cli.waitForFinished(120'000));
    EXPECT_EQ(cli.exitCode(), expectedExit) << cli.readAllStandardError().toStdString();
    std::vector<json::Value> lines;
    // Output that ends in a newline splits into an empty last piece, which is not JSON and must be
    // skipped.
    for (const QByteArray &line : cli.readAllStandardOutput().split('\n'))
        if (!line.isEmpty())
            lines.push_back(json::parse(line.toStdString()));
    return lines;
}

// Arguments are passed as strings whatever their meaning, so a number is written as "-5". `args`
// is taken by value so that its strings can be moved into the array.
json::Value call(const char *method, std::vector<std::string> args)
{
    json::Array a;
    for (auto &s : args)
        a.emplace_back(std::move(s));
    return json::Object{{"method", method}, {"args", std::move(a)}};
}

// Only for a line whose result has at least one dataset, as the pointers from `find` are followed
// unchecked. The reference points into `line`, which must outlive it.
const json::Array &rowsOf(const json::Value &line)
{
    return line.find("result")->find("datasets")->asArray().at(0).find("rows")->asArray();
}

} // namespace

TEST(Cli, RunsTheWholeOrderFlow)
{
    DemoServerProcess server;
    std::string input;
    for (const json::Value &c : {
             call("Get_ClientArticlesUserNames", {"riviera", "Soleil06"}),
             call("Get_ClientArticlesCatalogueNames", {"CLT003", "and (F_Article.CL_No1 in (997))"}),
             call("GetPhoto", {"RES0010"}),
             call("GetAddLivraisonNames", {"-5", "0", "CLT003"}),
             call("EmailSmtp", {"acheteur@hotel-riviera.example", "ventes.sud@solbargo.example",
                                "Solbar-Commande CLT003 du 15/12/2026 à 11:05:00",
                                "<HTML><BODY>1.[RES0010]-Switch Gigabit non manageable 5 ports</BODY></HTML>"}),
         })
        input += json::write(c) + "\n";
    const auto lines = runCli(server, {QStringLiteral("batch")}, QByteArray::fromStdString(input));
    ASSERT_EQ(lines.size(), 5u);
    for (const json::Value &line : lines)
        EXPECT_EQ(line.find("error"), nullptr) << json::write(line).substr(0, 300);

    const json::Array &customer = rowsOf(lines[0]);
    ASSERT_EQ(customer.size(), 1u);
    EXPECT_EQ(customer[0].asArray()[0], json::Value("CLT003"));
    EXPECT_GT(rowsOf(lines[1]).size(), 30u);
    EXPECT_GT(lines[2].find("out")->find("size")->asNumber().i, 1000);
    // Compares the first four bytes of the PNG signature. The hex escape ends at 89 because P is
    // not a hexadecimal digit.
    EXPECT_EQ(
        QByteArray::fromBase64(QByteArray::fromStdString(lines[2].find("result")->find("base64")->asString())).left(4),
        QByteArray("\x89PNG"));
    EXPECT_EQ(rowsOf(lines[3]).size(), 3u);
    EXPECT_EQ(*lines[4].find("result"), json::Value(true));
    // Sign-in is the first call, so the later ones are compared with its session.
    for (const json::Value &line : lines)
        EXPECT_EQ(*line.find("session"), *lines[0].find("session")) << "one session for the whole batch";
    EXPECT_EQ(QDir(server.outboxPath()).entryList({QStringLiteral("*.eml")}, QDir::Files).size(), 1);
}

TEST(Cli, ShowsTheServerErrors)
{
    DemoServerProcess server;
    // A refused call must end the client with exit code 3 and still print one JSON line, which
    // holds the error.
    const auto lines = runCli(server,
                              {QStringLiteral("call"), QStringLiteral("GetCAHTNames"), QStringLiteral("a"),
                               QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("True")},
                              {}, 3);
    ASSERT_EQ(lines.size(), 1u);
    const json::Value *error = lines[0].find("error");
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(*error->find("status"), json::Value(500));
    EXPECT_EQ(error->find("responseText")->asString(),
              R"({"error":"TServerMethods1.GetCAHTNames is not provided by the demo server"})");
}
