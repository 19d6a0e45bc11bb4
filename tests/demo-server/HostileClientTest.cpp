// What the audit of the demo server sent, as cheap cases: requests no client would send, and
// connections that cost the server without finishing a request.

#include "DemoAccounts.h"
#include "DemoServerProcess.h"
#include "RawConnection.h"
#include "server/proxy/TClientModule2.h"
#include "server/wire/HttpClient.h"
#include "server/wire/RestErrors.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

using namespace solbargo;
using solbargo::demo::test::DemoServerProcess;
using solbargo::demo::test::RawConnection;
using solbargo::demo::test::statusOf;

namespace {

// A complete call with the single parameter x, so in the tests below only what is put around the
// target can make the server refuse it.
const std::string kEcho = "/datasnap/rest/TServerMethods1/EchoString/x/";

// Every field gets a name of its own and ends in CR LF: headers(2) is "X-0: v\r\nX-1: v\r\n". The
// blank line that ends the header section is left to the caller, so a test can also leave the
// section open.
std::string headers(int count, std::size_t valueSize = 1)
{
    std::string text;
    for (int i = 0; i < count; ++i)
        text += "X-" + std::to_string(i) + ": " + std::string(valueSize, 'v') + "\r\n";
    return text;
}

// The server still answers a plain call.
bool answers(const DemoServerProcess &server)
{
    // A new module each time, so no session from earlier in the test carries over. An exception
    // from the call passes to the caller; the connection limit test catches it and tries again.
    TClientModule2 module(server.clientSettings());
    return module.ServerMethods1Client()->EchoString(QStringLiteral("encore")) == QStringLiteral("encore");
}

} // namespace

TEST(HostileClients, OversizedOrBrokenRequestsGetTheirErrorAndAClosedConnection)
{
    // One server takes all the cases in turn, so a request that brought it down would show in the
    // cases after it and in the echo at the end.
    DemoServerProcess server;
    struct Case {
        const char *what;
        std::string request; // sent as it is; a declared body is never sent
        int status;
    };
    // With "GET " and " HTTP/1.1" the two request lines come to 20,056 and 40,056 bytes, both past
    // 16 KiB. The second is also past the 32 KiB allowed to the header fields, and must still get
    // 414, not 431.
    const std::string longTarget = "/datasnap/rest/TServerMethods1/EchoString/" + std::string(20'000, 'a') + "/";
    const std::string hugeTarget = "/datasnap/rest/TServerMethods1/EchoString/" + std::string(40'000, 'a') + "/";
    // Each case breaks one limit and stays within the others. Host and headers(100) make 101
    // fields. headers(60, 600) makes lines of 607 or 608 bytes, 36,470 in all: past 32 KiB, though
    // no field is large and there are only 61. The chunk of 0x20000 is 131,072 bytes, twice what
    // EchoString takes, and it comes without a declared length, so the server has to count as it
    // reads.
    const Case cases[] = {
        {"101 header fields", "GET " + kEcho + " HTTP/1.1\r\nHost: x\r\n" + headers(100) + "\r\n", 431},
        {"one field of 17 KiB",
         "GET " + kEcho + " HTTP/1.1\r\nHost: x\r\nX-Big: " + std::string(17 * 1024, 'v') + "\r\n\r\n", 431},
        {"fields over 32 KiB", "GET " + kEcho + " HTTP/1.1\r\nHost: x\r\n" + headers(60, 600) + "\r\n", 431},
        {"a request line of 20 KB", "GET " + longTarget + " HTTP/1.1\r\nHost: x\r\n\r\n", 414},
        {"a request line of 40 KB", "GET " + hugeTarget + " HTTP/1.1\r\nHost: x\r\n\r\n", 414},
        {"100 MB declared for EchoString",
         "POST /datasnap/rest/TServerMethods1/%22EchoString%22/ HTTP/1.1\r\nHost: x\r\nContent-Length: "
         "100000000\r\n\r\n",
         413},
        {"9 MiB declared for EmailSmtp",
         "POST /datasnap/rest/TServerMethods1/%22EmailSmtp%22/ HTTP/1.1\r\nHost: x\r\nContent-Length: 9437184\r\n\r\n",
         413},
        {"a chunked body past the limit",
         "POST /datasnap/rest/TServerMethods1/%22EchoString%22/ HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: "
         "chunked\r\n\r\n20000\r\n"
             + std::string(0x20000, '[') + "\r\n0\r\n\r\n",
         413},
        {"not HTTP", "HELLO THERE\r\n\r\n", 400},
        {"a bad header line", "GET " + kEcho + " HTTP/1.1\r\nno colon here\r\n\r\n", 400},
    };
    for (const Case &c : cases) {
        RawConnection connection(server.port());
        ASSERT_TRUE(connection.isOpen());
        connection.send(c.request);
        // None of these requests asks for the connection to be closed, so the read ends only
        // because the server closes after its error.
        const std::string reply = connection.readUntilClosed();
        EXPECT_EQ(statusOf(reply), c.status) << c.what << ": " << reply.substr(0, 200);
        // The header announces the close and the next check sees that it happens; a client relies
        // on the first to know not to send another request here.
        EXPECT_NE(reply.find("Connection: close"), std::string::npos) << c.what;
        EXPECT_TRUE(connection.closedWithin(std::chrono::seconds(5))) << c.what << ": the connection stays open";
    }

    // A million header fields: the server answers once it has read its limit, and closes.
    RawConnection flood(server.port());
    // No blank line follows, here or in the blocks, so the request never becomes complete and the
    // answer can only come from a limit.
    flood.send("GET " + kEcho + " HTTP/1.1\r\nHost: x\r\n");
    // A thousand fields, sent up to a thousand times. The loop ends early when send fails, which
    // is expected once the server has closed its side.
    const std::string block = headers(1000);
    for (int i = 0; i < 1000 && flood.send(block); ++i) { }
    EXPECT_EQ(statusOf(flood.readUntilClosed()), 431);
    EXPECT_TRUE(answers(server));
}

// Each documented limit, at its size and one byte past it.
TEST(HostileClients, EachLimitIsAnsweredAtItsSizeAndRefusedOneByteBeyond)
{
    DemoServerProcess server;
    // "GET <target> HTTP/1.1" of `size` bytes, the target an EchoString call.
    const auto requestLine = [](std::size_t size) {
        // The padding makes up the exact size: start has 46 bytes and end 10, so 16,384 takes
        // 16,328 letters. A size below 56 would wrap round in the unsigned subtraction.
        const std::string start = "GET /datasnap/rest/TServerMethods1/EchoString/", end = "/ HTTP/1.1";
        return start + std::string(size - start.size() - end.size(), 'a') + end;
    };
    // A POST of the method with its parameters in the body, the last one padded so that the
    // body is `size` bytes; a body that is to be refused is declared only, as the server
    // answers before reading it.
    const auto post = [](const char *method, const std::string &firstParameters, std::size_t size, bool sent = true) {
        // For EchoString the frame is 17 bytes before the padding and 3 after, so a body of 65,536
        // bytes holds 65,516 letters. firstParameters must be empty or end in a comma, and size
        // must be at least the length of the frame.
        const std::string start = R"({"_parameters":[)" + firstParameters + "\"", end = "\"]}";
        // Content-Length gives the full size even when the body is held back. "Connection: close"
        // lets readUntilClosed return after an accepted request too, where the server would
        // otherwise wait for the next one.
        return "POST /datasnap/rest/TServerMethods1/%22" + std::string(method)
               + "%22/ HTTP/1.1\r\nHost: x\r\nConnection: close\r\nContent-Length: " + std::to_string(size) + "\r\n\r\n"
               + (sent ? start + std::string(size - start.size() - end.size(), 'a') + end : std::string());
    };
    // Sender, recipient and subject; the trailing comma is there because post() adds the padded
    // HTML as the fourth parameter.
    const std::string mail = R"("a@client.example","commandes@solbargo.example","Commande",)";
    struct Case {
        const char *what;
        std::string request;
        int status;
    };
    // Host, Connection and headers(98) make exactly 100 fields. The refused request lines need no
    // "Connection: close", since the server closes after a 414 by itself.
    const Case cases[] = {
        {"a request line of 16 KiB", requestLine(16 * 1024) + "\r\nHost: x\r\nConnection: close\r\n\r\n", 200},
        {"a request line of 16 KiB and a byte", requestLine(16 * 1024 + 1) + "\r\nHost: x\r\n\r\n", 414},
        {"100 header fields", "GET " + kEcho + " HTTP/1.1\r\nHost: x\r\nConnection: close\r\n" + headers(98) + "\r\n",
         200},
        {"a body of 64 KiB", post("EchoString", "", 64 * 1024), 200},
        {"a body of 64 KiB and a byte", post("EchoString", "", 64 * 1024 + 1, false), 413},
        // Read whole, then refused for want of a signed-in session.
        {"an EmailSmtp body of 8 MiB", post("EmailSmtp", mail, 8 * 1024 * 1024), 403},
        {"an EmailSmtp body of 8 MiB and a byte", post("EmailSmtp", mail, 8 * 1024 * 1024 + 1, false), 413},
    };
    for (const Case &c : cases) {
        RawConnection connection(server.port());
        ASSERT_TRUE(connection.isOpen());
        connection.send(c.request);
        const std::string reply = connection.readUntilClosed();
        EXPECT_EQ(statusOf(reply), c.status) << c.what << ": " << reply.substr(0, 200);
    }
}

TEST(HostileClients, IdleAndTricklingConnectionsDelayNobody)
{
    // A header time-out of one second keeps the test short; it applies to the trickling
    // connections, which have begun a request, and not to the idle ones, which have sent nothing.
    DemoServerProcess server({QStringLiteral("--header-timeout"), QStringLiteral("1")});
    std::vector<std::unique_ptr<RawConnection>> idle, trickling;
    for (int i = 0; i < 200; ++i)
        idle.push_back(std::make_unique<RawConnection>(server.port()));
    for (int i = 0; i < 32; ++i) {
        trickling.push_back(std::make_unique<RawConnection>(server.port()));
        // A request line and no blank line: the request has begun and cannot be served yet.
        trickling.back()->send("GET " + kEcho + " HTTP/1.1\r\n");
    }
    // Every slow connection holds a descriptor, none a worker: the client is answered.
    TClientModule2 module(server.clientSettings());
    // Each call sends a different number, so an answer that belonged to another call would not
    // match.
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(module.ServerMethods1Client()->EchoString(QString::number(i)), QString::number(i));

    // A request whose headers are not all in after the header time-out is closed, however
    // steadily its lines come.
    for (auto &c : trickling) {
        // The result of send is ignored, as the server may have closed the connection already. The
        // wait of 30 s is only an upper bound for a slow machine.
        c->send("X-Slow: 1\r\n");
        EXPECT_TRUE(c->closedWithin(std::chrono::seconds(30)));
    }
    EXPECT_NE(server.logThrough(QStringLiteral("request headers took longer than 1 s"))
                  .count(QStringLiteral("request headers took longer than 1 s")),
              0);
    // Idle ones wait for their first byte until the keep-alive time-out (30 s).
    for (auto &c : idle)
        EXPECT_FALSE(c->closedWithin(std::chrono::milliseconds(0)));
}

TEST(HostileClients, ConnectionsPastTheLimitAreClosedAtOnce)
{
    // Sixteen connections fill the limit without sending anything, so it is open connections that
    // count, not requests.
    DemoServerProcess server({QStringLiteral("--max-connections"), QStringLiteral("16")});
    std::vector<std::unique_ptr<RawConnection>> held;
    for (int i = 0; i < 16; ++i)
        held.push_back(std::make_unique<RawConnection>(server.port()));
    RawConnection extra(server.port());
    extra.send("GET " + kEcho + " HTTP/1.1\r\nHost: x\r\n\r\n");
    EXPECT_EQ(extra.readUntilClosed(), "") << "closed without an answer";
    // The sixteen were taken: a request on one is answered.
    held.front()->send("GET " + kEcho + " HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n");
    // "Connection: close" in the request ends the reply, so the read returns; the other fifteen
    // stay open and silent meanwhile.
    EXPECT_EQ(statusOf(held.front()->readUntilClosed()), 200);
    held.clear();
    // Once the server has seen them go, a client is served again.
    bool served = false;
    // Connections freed on this side count until the server notices, so early attempts may fail.
    // Fifty attempts with 100 ms after each failure allow about five seconds.
    for (int attempt = 0; attempt < 50 && !served; ++attempt) {
        try {
            served = answers(server);
        } catch (const std::exception &) {
            QThread::msleep(100);
        }
    }
    EXPECT_TRUE(served);
}

TEST(HostileClients, SessionsAreCappedSignedInOnesKeptLongest)
{
    // The customer signs in first and so has the oldest session of all: a server that dropped
    // sessions by age alone would drop this one.
    DemoServerProcess server({QStringLiteral("--max-sessions"), QStringLiteral("5")});
    TClientModule2 customer(server.clientSettings());
    ASSERT_TRUE(demo::test::signInAs(customer, "CLT003"));
    HttpClient http;
    std::vector<QByteArray> anonymous;
    for (int i = 0; i < 12; ++i) {
        HttpRequest r;
        r.url = "http://127.0.0.1:" + QByteArray::number(server.port()) + QByteArray::fromStdString(kEcho);
        anonymous.push_back(http.perform(r).header("Pragma"));
    }
    EXPECT_GT(customer.ServerMethods1Client()
                  ->Get_ClientArticlesCatalogueNames(QStringLiteral("CLT003"),
                                                     QStringLiteral("and (F_Article.CL_No1 in (997))"))
                  ->dataSet(0)
                  .rowCount(),
              0u)
        << "the signed-in session outlives twelve new ones";
    HttpRequest first;
    first.url = "http://127.0.0.1:" + QByteArray::number(server.port()) + QByteArray::fromStdString(kEcho);
    // The value goes back just as the server sent it, which is how a client continues its session.
    first.headers = {{"Pragma", anonymous.front()}};
    EXPECT_EQ(http.perform(first).status, 403) << "the oldest anonymous session has gone";
}

TEST(HostileClients, RepeatedPragmaFieldsAreReadTogether)
{
    DemoServerProcess server;
    TClientModule2 module(server.clientSettings());
    // The call is made for its side effect: the module gets its session id from the reply, and the
    // next line reads it.
    module.ServerMethods1Client()->EchoString(QStringLiteral("a"));
    const std::string session = module.DSRestConnection1.SessionID().toStdString();
    RawConnection connection(server.port());
    // The session stands in the second field. A server that looked at the first one only would see
    // "no-cache" and open a new session.
    connection.send("GET " + kEcho + " HTTP/1.1\r\nHost: x\r\nPragma: no-cache\r\nPragma: dssession=" + session
                    + "\r\nConnection: close\r\n\r\n");
    const std::string reply = connection.readUntilClosed();
    EXPECT_EQ(statusOf(reply), 200);
    // The comma marks the end of the id, so a longer id that merely begins the same way does not
    // match.
    EXPECT_NE(reply.find("dssession=" + session + ","), std::string::npos) << reply;
}

TEST(HostileClients, ABodyOfAnyCodingButChunkedIsRefusedAndNeverReadAsARequest)
{
    DemoServerProcess server;
    // The header section is left open for the coding under test. The second string is a whole
    // request, placed where the body would begin.
    const std::string post = "POST /datasnap/rest/TServerMethods1/%22EchoString%22/ HTTP/1.1\r\nHost: x\r\n";
    const std::string smuggled = "GET /datasnap/rest/TServerMethods1/EchoString/smuggled/ HTTP/1.1\r\nHost: x\r\n\r\n";
    for (const char *codings :
         {"Transfer-Encoding: xchunked", "Transfer-Encoding: identity", "Transfer-Encoding: chunked, identity",
          "Transfer-Encoding: gzip, chunked", "Transfer-Encoding: chunked\r\nTransfer-Encoding: chunked"}) {
        RawConnection connection(server.port());
        // A server that ignored a coding it does not know would see a POST without a body, and
        // then take the following bytes for the next request on the connection.
        connection.send(post + codings + "\r\n\r\n" + smuggled);
        const std::string reply = connection.readUntilClosed();
        EXPECT_EQ(statusOf(reply), 400) << codings << ": " << reply.substr(0, 200);
        // The search starts at 1 to pass over the reply's own status line at 0; a second
        // "HTTP/1.1" would begin a second reply.
        EXPECT_EQ(reply.find("HTTP/1.1", 1), std::string::npos) << codings << ": the smuggled request was answered";
        EXPECT_EQ(reply.find("smuggled"), std::string::npos) << codings;
        EXPECT_TRUE(connection.closedWithin(std::chrono::seconds(5))) << codings;
    }
    // "chunked" alone, in any letter case, is read as chunks; its one parameter is the body.
    RawConnection chunked(server.port());
    // The chunk size 8 counts the quotes: six letters of chunks and two quotation marks. The chunk
    // of size 0 ends the body.
    chunked.send(post + "Transfer-Encoding: Chunked\r\nConnection: close\r\n\r\n8\r\n\"chunks\"\r\n0\r\n\r\n");
    const std::string reply = chunked.readUntilClosed();
    EXPECT_EQ(statusOf(reply), 200) << reply;
    EXPECT_NE(reply.find(R"({"result":["chunks"]})"), std::string::npos) << reply;
    EXPECT_TRUE(answers(server));
}

TEST(HostileClients, GuestSignInsNeverSignACustomerOut)
{
    // The audit's case: 260 guests at a limit of 200 sessions ended a customer's session.
    DemoServerProcess server({QStringLiteral("--max-sessions"), QStringLiteral("200")});
    TClientModule2 dupont(server.clientSettings());
    ASSERT_TRUE(demo::test::signInAs(dupont, "CLT002"));
    // Eight threads add to the count at once, hence the atomic.
    std::atomic<int> guests{0};
    std::vector<std::thread> signingIn;
    for (int t = 0; t < 8; ++t)
        signingIn.emplace_back([&] {
            // 8 threads with 33 sign-ins each make 264 guests, 64 more than the server has
            // sessions for. A new module per turn means a new session per guest.
            for (int i = 0; i < 33; ++i) {
                TClientModule2 guest(server.clientSettings());
                guests += demo::test::signInAs(guest, "INVITE");
            }
        });
    for (std::thread &t : signingIn)
        t.join();
    // All of them must have got in, or the limit would not have been put under the pressure the
    // next check depends on.
    EXPECT_EQ(guests.load(), 264);
    EXPECT_GT(dupont.ServerMethods1Client()
                  ->Get_ClientArticlesCatalogueNames(QStringLiteral("CLT002"),
                                                     QStringLiteral("and (F_Article.CL_No1 in (997))"))
                  ->dataSet(0)
                  .rowCount(),
              0u)
        << "the customer's session outlived the guests";

    // Guests have a limit of their own: past it the least recently used guest goes.
    DemoServerProcess capped({QStringLiteral("--max-guest-sessions"), QStringLiteral("2")});
    // All three guests stay in the vector, so the first can be tried again after the third has
    // pushed it out.
    std::vector<std::unique_ptr<TClientModule2>> few;
    for (int i = 0; i < 3; ++i) {
        few.push_back(std::make_unique<TClientModule2>(capped.clientSettings()));
        ASSERT_TRUE(demo::test::signInAs(*few.back(), "INVITE"));
    }
    // The client learns that its session is gone only from its next call, which throws; the newest
    // guest goes on working.
    EXPECT_THROW(few.front()->ServerMethods1Client()->EchoString(QStringLiteral("x")), TDSRestProtocolException);
    EXPECT_EQ(few.back()->ServerMethods1Client()->EchoString(QStringLiteral("x")), QStringLiteral("x"));
    EXPECT_TRUE(capped.logThrough(QStringLiteral("guest session limit of 2 reached"))
                    .contains(QStringLiteral("guest session limit of 2 reached")));
}

TEST(HostileClients, GuessingAtAPasswordFromTenAddressesKeepsNobodyOut)
{
    DemoServerProcess server;
    std::atomic<bool> attacking{true};
    std::atomic<int> attempts{0}, refused{0};
    std::vector<std::thread> guessers;
    for (int a = 2; a <= 11; ++a)
        guessers.emplace_back([&, a] {
            const std::string from = "127.0.0." + std::to_string(a);
            for (int i = 0; attacking; ++i) {
                RawConnection connection(server.port(), from.c_str());
                // The counter makes each password a new one: essai0, essai1 and so on.
                connection.send("GET /datasnap/rest/TServerMethods1/Get_ClientArticlesUserNames/dupont/essai"
                                + std::to_string(i) + "/ HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n");
                const std::string reply = connection.readUntilClosed();
                // attempts goes up before refused, so refused is never seen to be the greater.
                ++attempts;
                refused += reply.find("Trop de tentatives de connexion") != std::string::npos;
            }
        });
    // Once the guessers' own addresses hold them back, the user signs in as always.
    for (int wait = 0; refused < 100 && wait < 1200; ++wait)
        QThread::msleep(50);
    // The wait above gives up after 1200 turns of 50 ms, one minute; this tells a time-out from
    // success.
    EXPECT_GE(refused.load(), 100) << "the guessers were never refused";
    for (int i = 0; i < 3; ++i) {
        TClientModule2 user(server.clientSettings());
        EXPECT_TRUE(demo::test::signInAs(user, "CLT002")) << i;
    }
    // The guessers run on until here, so the sign-ins above competed with them. They must be
    // joined before the counts are compared with the log, or refused could still grow.
    attacking = false;
    for (std::thread &t : guessers)
        t.join();
    server.stop(); // the refusals of the minute under way are told as it stops
    const QString log = server.logThrough(QStringLiteral("attempts refused in the last"));
    EXPECT_FALSE(log.contains(QStringLiteral("from 127.0.0.1 held"))) << "the user was never held";
    EXPECT_EQ(log.count(QStringLiteral("refused")), 1) << "one line for the login's refusals, not one each";
    static const QRegularExpression summary(QStringLiteral("sign-in for \"dupont\": (\\d+) attempts refused in the "
                                                           "last \\d+ s, from \\d+ addresses"));
    const QRegularExpressionMatch match = summary.match(log);
    ASSERT_TRUE(match.hasMatch()) << log.right(2000).toStdString();
    // Server and test count the same refusals, one from its own records, the other from the
    // replies, so the summary may not lose any.
    EXPECT_EQ(match.captured(1).toInt(), refused.load());
    // Some attempts have to get as far as the password check before an address is held back.
    EXPECT_GT(attempts.load(), refused.load());
}

TEST(HostileClients, ADatabaseThatCannotBeReadIsNamed)
{
    QTemporaryDir dir;
    // Two ways for a database path to fail: a file of 8192 letters that is no SQLite database, and
    // a path that treats this file as a folder, so that nothing can be opened or created there.
    const QString garbage = dir.filePath(QStringLiteral("not-a-database.sqlite"));
    QFile file(garbage);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(8192, 'x'));
    file.close();
    const QString underAFile = garbage + QStringLiteral("/demo.sqlite");
    for (const QString &path : {garbage, underAFile}) {
        QProcess process;
        // Started directly, because this server is expected to exit with an error instead of
        // coming up to serve.
        process.start(QStringLiteral(SOLBARGO_DEMO_SERVER),
                      {QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--db"), path,
                       QStringLiteral("--outbox"), dir.filePath(QStringLiteral("outbox"))});
        ASSERT_TRUE(process.waitForFinished(60'000));
        EXPECT_EQ(process.exitCode(), 1);
        const QString error = QString::fromUtf8(process.readAllStandardError());
        // The message must name the path, so that whoever started the server sees which file is
        // meant.
        EXPECT_TRUE(error.contains(QStringLiteral("database ") + path + QStringLiteral(": "))) << error.toStdString();
    }
}
