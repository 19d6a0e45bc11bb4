/*
 * Runs REST commands against loopback servers and checks the request that arrives, the outputs and
 * session id that the reply leaves behind, and the error raised when a call fails. A test starts a
 * server with a scripted reply, points a connection at it, prepares a command from parameter
 * metadata, fills in the inputs and executes. The session id lives on the connection, so it
 * carries over from one call to the next: protocol errors clear it, transport errors leave it
 * alone. Cases a scripted server does not cover, such as a full connection queue, use a raw socket
 * listener.
 */
#include "server/wire/RestErrors.h"
#include "server/wire/TDSRestCommand.h"
#include "tests/support/ScriptedServer.h"

#include <gtest/gtest.h>

#include <QLocale>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <thread>

using namespace solbargo;
using solbargo::testing::RecordedRequest;
using solbargo::testing::Reply;
using solbargo::testing::ScriptedServer;

namespace {

// The tests fill the first entry as the input and read the second, unnamed one as the result, so
// the reply lands in Parameters[1].
constexpr TDSRestParameterMetaData kEcho[] = {{"Value", 1, 26, "string"}, {"", 4, 26, "string"}};

// The timeouts keep a stuck call from hanging the run, and tests about timing or size tighten the
// limits afterwards. Commands work through this connection and see later changes to it, so it has
// to outlive them.
std::unique_ptr<TDSRestConnection> connectionTo(const ScriptedServer &server)
{
    auto c = std::make_unique<TDSRestConnection>();
    c->Host = QStringLiteral("127.0.0.1");
    c->Port = server.port();
    c->ConnectTimeoutMs = 2000;
    c->TotalTimeoutMs = 5000;
    return c;
}

// The parameters can be indexed once Prepare has run, in the order of the metadata.
TDSRestCommand command(TDSRestConnection &c, const char *text, std::span<const TDSRestParameterMetaData> meta)
{
    TDSRestCommand cmd(c);
    cmd.Text = QString::fromLatin1(text);
    cmd.Prepare(meta);
    return cmd;
}

Reply echoResult(const RecordedRequest &)
{
    return Reply::json(R"({"result":["ok"]})");
}

// A loopback listener driven by hand: it can leave connections waiting in a full queue (a
// connect then times out) or answer each connection with fixed bytes before any request.
class RawListener {
public:
    explicit RawListener(int backlog) : m_socket(::socket(AF_INET, SOCK_STREAM, 0))
    {
        // Port 0 lets the kernel pick a free port, and getsockname reads back which one it was, so
        // parallel runs do not collide.
        sockaddr_in address = loopback(0);
        socklen_t length = sizeof address;
        if (::bind(m_socket, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0
            || ::listen(m_socket, backlog) != 0
            || ::getsockname(m_socket, reinterpret_cast<sockaddr *>(&address), &length) != 0)
            throw std::runtime_error("RawListener: cannot listen on loopback");
        m_port = ntohs(address.sin_port);
    }
    ~RawListener()
    {
        // The order matters: the thread polls m_socket, so it is told to stop and joined before
        // that descriptor is closed. It looks at the flag between polls of 50 ms, which keeps the
        // wait short.
        m_stopping = true;
        if (m_answering.joinable())
            m_answering.join();
        for (const int s : m_waiting)
            ::close(s);
        ::close(m_socket);
    }

    int port() const { return m_port; }

    // Connections that nobody accepts, as many as the queue holds.
    void fillQueue(int count)
    {
        for (int i = 0; i < count; ++i) {
            // Non-blocking, because a connect to a full queue does not complete and would
            // otherwise hold up the test here. The result of connect is ignored for the same
            // reason: a pending connection is what is wanted.
            const int s = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
            const sockaddr_in address = loopback(m_port);
            ::connect(s, reinterpret_cast<const sockaddr *>(&address), sizeof address);
            m_waiting.push_back(s);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50)); // their handshakes complete
    }

    void answerEachWith(std::string bytes)
    {
        // The thread owns its copy of the bytes, so the caller's string may go away. Call this
        // once per listener: assigning to a std::thread that is still running ends the program.
        m_answering = std::thread([this, bytes = std::move(bytes)] {
            while (!m_stopping) {
                // Polling with a time limit, rather than blocking in accept, lets the loop notice
                // m_stopping when no client comes.
                pollfd p{m_socket, POLLIN, 0};
                if (::poll(&p, 1, 50) <= 0)
                    continue;
                const int s = ::accept(m_socket, nullptr, nullptr);
                // The bytes go out without reading anything first, so a TLS client gets plain text
                // where it expects a handshake reply.
                solbargo::testing::sendAll(s, bytes);
                ::shutdown(s, SHUT_RDWR);
                ::close(s);
            }
        });
    }

private:
    static sockaddr_in loopback(int port)
    {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        // Address and port are stored in network byte order, hence htonl and htons here and ntohs
        // when the port is read back.
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(std::uint16_t(port));
        return address;
    }

    int m_socket;
    int m_port = 0;
    // Atomic because the destructor sets it while the answering thread reads it.
    std::atomic<bool> m_stopping{false};
    // Client sockets held open until the destructor, so the queue stays occupied while a test
    // runs.
    std::vector<int> m_waiting;
    // Not joinable when answerEachWith was never called, which is why the destructor asks first.
    std::thread m_answering;
};

} // namespace

TEST(Wire, RequestCarriesTheExactTargetAndHeaders)
{
    ScriptedServer server(echoResult);
    auto c = connectionTo(server);
    // Two inputs and a result: only the inputs become path segments, so the target ends after the
    // second one.
    constexpr TDSRestParameterMetaData meta[] = {
        {"aCtNum", 1, 26, "string"}, {"aCriteria", 1, 26, "string"}, {"", 4, 37, "TFDJSONDataSets"}};
    TDSRestCommand cmd = command(*c, "TServerMethods1.Get_ClientArticlesCatalogueNames", meta);
    cmd.Parameters[0].Value = QStringLiteral("C1");
    // The space and the slash must be encoded. A bare slash would split this one value into two
    // segments.
    cmd.Parameters[1].Value = QStringLiteral("a b/c");
    cmd.Execute();

    const RecordedRequest r = server.lastRequest();
    // The dot between class and method becomes a slash, and the path ends with a slash after the
    // last segment.
    EXPECT_EQ(r.requestLine,
              "GET /datasnap/rest/TServerMethods1/Get_ClientArticlesCatalogueNames/C1/a%20b%2Fc/ HTTP/1.1");
    EXPECT_EQ(r.header("Accept"), "application/JSON");
    EXPECT_EQ(r.header("Content-Type"), "text/plain;charset=UTF-8");
    EXPECT_EQ(r.header("If-Modified-Since"), "Mon, 1 Oct 1990 05:00:00 GMT");
    EXPECT_EQ(r.header("Connection"), "Keep-Alive");
    EXPECT_EQ(r.header("Host"), "127.0.0.1:" + std::to_string(server.port()));
    EXPECT_FALSE(r.hasHeader("Pragma"));
    EXPECT_FALSE(r.hasHeader("Authorization"));
    EXPECT_FALSE(r.hasHeader("Expect"));
    EXPECT_TRUE(r.body.empty());
}

TEST(Wire, ParameterSegmentsAreWrittenAndEncodedExactly)
{
    ScriptedServer server(echoResult);
    auto c = connectionTo(server);
    // A decimal comma in the default locale must not reach the wire: 2.5 has to stay "2.5" and not
    // become "2,5".
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    // 9007199254740993 is 2^53 + 1, which a double cannot hold, so a detour through one would end
    // in 992. A percent sign is encoded even when it looks like an escape: "%41" goes out as
    // "%2541" and decodes back to "%41", not to "A". Values of "." and ".." are encoded because
    // URL handling removes such path segments, while the dots in "2.5.x" can stay. An empty string
    // gives an empty segment, but an unset value gives the word "null".
    const struct {
        int code;
        ParamValue value;
        const char *segment;
    } cases[] = {
        {4, true, "True"},
        {4, false, "False"},
        {6, qint64(-5), "-5"},
        {6, qint64(0), "0"},
        {18, qint64(9007199254740993), "9007199254740993"},
        {7, 2.5, "2.5"},
        {7, 1e-5, "1E-5"},
        {25, 1234.5678, "1234.5678"},
        {26, QStringLiteral("é"), "%C3%A9"},
        {26, QStringLiteral("%41"), "%2541"},
        {26, QStringLiteral("100%25"), "100%2525"},
        {26, QStringLiteral("50%"), "50%25"},
        {26, QStringLiteral("."), "%2E"},
        {26, QStringLiteral(".."), "%2E%2E"},
        {26, QStringLiteral("2.5.x"), "2.5.x"},
        {26, QStringLiteral(""), ""},
        {26, QStringLiteral("#%/:?\\^{|}`"), "%23%25%2F%3A%3F%5C%5E%7B%7C%7D%60"},
        {26, QStringLiteral("a+b!$&'()*,;=@[]~\"<>"), "a+b!$&'()*,;=@[]~\"<>"},
        {26, QStringLiteral("tab\there\r\n"), "tab%09here%0D%0A"},
        {26, std::monostate(), "null"},
    };
    for (const auto &tc : cases) {
        // The metadata changes with each case, so every case prepares a new command, while the
        // connection is shared.
        const TDSRestParameterMetaData meta[] = {{"p", 1, tc.code, "x"}, {"", 4, 26, "string"}};
        TDSRestCommand cmd = command(*c, "TServerMethods1.EchoString", meta);
        cmd.Parameters[0].Value = tc.value;
        cmd.Execute();
        // Comparing the whole target also catches a segment that was dropped or split, not just
        // one that was encoded wrongly.
        EXPECT_EQ(server.lastRequest().target(),
                  std::string("/datasnap/rest/TServerMethods1/EchoString/") + tc.segment + "/")
            << "code " << tc.code << " segment " << tc.segment;
    }
    QLocale::setDefault(QLocale::c());
}

TEST(Wire, SeveralIntegerSegmentsAndAnEmptyOne)
{
    ScriptedServer server(echoResult);
    auto c = connectionTo(server);
    constexpr TDSRestParameterMetaData meta[] = {{"LiNo", 1, 6, "Integer"},
                                                 {"DoExpedit", 1, 6, "Integer"},
                                                 {"CtNum", 1, 26, "string"},
                                                 {"", 4, 37, "TFDJSONDataSets"}};
    TDSRestCommand cmd = command(*c, "TServerMethods1.GetAddLivraisonNames", meta);
    cmd.Parameters[0].Value = qint64(-5);
    cmd.Parameters[1].Value = qint64(0);
    cmd.Parameters[2].Value = QStringLiteral("C1");
    cmd.Execute();
    EXPECT_EQ(server.lastRequest().target(), "/datasnap/rest/TServerMethods1/GetAddLivraisonNames/-5/0/C1/");
    // A null QString keeps its place as an empty segment, which gives the double slash in
    // "-5/0//". Dropping it would change how many arguments the path holds.
    cmd.Parameters[2].Value = QString();
    // The query may be given with or without its leading question mark. One is added if it is
    // missing and never doubled.
    cmd.Execute(QStringLiteral("a=1"));
    EXPECT_EQ(server.lastRequest().target(), "/datasnap/rest/TServerMethods1/GetAddLivraisonNames/-5/0//?a=1");
    cmd.Execute(QStringLiteral("?b=2"));
    EXPECT_EQ(server.lastRequest().target(), "/datasnap/rest/TServerMethods1/GetAddLivraisonNames/-5/0//?b=2");
}

TEST(Wire, PostSendsBodyParametersAsJson)
{
    // The commands here declare no result entry, so an empty result array is a complete reply.
    ScriptedServer server([](const RecordedRequest &) { return Reply::json(R"({"result":[]})"); });
    auto c = connectionTo(server);
    constexpr TDSRestParameterMetaData sender[] = {{"Sender", 1, 37, "TObject"}};
    // The quotes belong to the method name and travel encoded as %22.
    TDSRestCommand one = command(*c, "TServerMethods1.\"DataModuleCreate\"", sender);
    one.RequestType = QStringLiteral("POST");
    // A single body parameter is sent as its bare JSON value, with no "_parameters" wrapper around
    // it.
    one.Parameters[0].Value = std::make_shared<const json::Value>(json::Object{{"type", "X"}, {"id", 1}});
    one.Execute();
    RecordedRequest r = server.lastRequest();
    EXPECT_EQ(r.requestLine, "POST /datasnap/rest/TServerMethods1/%22DataModuleCreate%22/ HTTP/1.1");
    EXPECT_EQ(r.body, R"({"type":"X","id":1})");
    EXPECT_EQ(r.header("Content-Type"), "text/plain;charset=UTF-8");

    // The first parameter that must travel in the body takes every later input with it.
    constexpr TDSRestParameterMetaData mixed[] = {{"a", 1, 26, "string"},
                                                  {"s", 1, 33, "TStream"},
                                                  {"b", 1, 26, "string"},
                                                  {"n", 1, 18, "Int64"},
                                                  {"j", 1, 37, "TJSONObject"}};
    TDSRestCommand several = command(*c, "TServerMethods1.Mixed", mixed);
    // The verb is given in lower case and goes out as PUT.
    several.RequestType = QStringLiteral("put");
    // This input comes before the stream, so it stays in the path as "x%20y". The strings and
    // numbers after the stream go into the body.
    several.Parameters[0].Value = QStringLiteral("x y");
    // The length is explicit because the first byte is zero and would end a C string. The stream
    // travels as an array of byte values, [0,255].
    several.Parameters[1].Value = QByteArray("\x00\xff", 2);
    several.Parameters[2].Value = QStringLiteral("é");
    // Beyond 2^53 in size, so the JSON writer has to keep it as an integer to get the last digit
    // right.
    several.Parameters[3].Value = qint64(-9007199254740993);
    // A default JSON value is written as null and still takes its place in the array.
    several.Parameters[4].Value = std::make_shared<const json::Value>();
    several.Execute();
    r = server.lastRequest();
    EXPECT_EQ(r.requestLine, "PUT /datasnap/rest/TServerMethods1/Mixed/x%20y/ HTTP/1.1");
    EXPECT_EQ(r.body, R"({"_parameters":[[0,255],"é",-9007199254740993,null]})");
}

TEST(Wire, ACallTooLongForARequestLineGoesAsAPost)
{
    ScriptedServer server(echoResult);
    auto c = connectionTo(server);
    constexpr TDSRestParameterMetaData meta[] = {
        {"LiNo", 1, 6, "Integer"}, {"Ratio", 1, 7, "Double"}, {"Text", 1, 26, "string"}, {"", 4, 26, "string"}};
    TDSRestCommand cmd = command(*c, "TServerMethods1.Mixed", meta);
    cmd.Parameters[0].Value = qint64(-5);
    cmd.Parameters[1].Value = 2.5;
    // The 3000 letters make the line long, and the tail has characters that the path and JSON
    // treat differently: the path encodes the space, the é and the slash but leaves the quote,
    // while JSON escapes only the quote.
    cmd.Parameters[2].Value = QString(3000, QLatin1Char('x')) + QStringLiteral(" é/\"");
    // The complete request line without its line break, query included, since the limit is
    // measured against exactly this text.
    const std::string getLine =
        "GET /datasnap/rest/TServerMethods1/Mixed/-5/2.5/" + std::string(3000, 'x') + "%20%C3%A9%2F\"/?a=1 HTTP/1.1";

    // The limit is inclusive: a line of exactly this many bytes is still sent as a GET.
    c->MaxRequestLineBytes = int(getLine.size());
    cmd.Execute(QStringLiteral("a=1"));
    EXPECT_EQ(server.lastRequest().requestLine, getLine) << "a line as long as allowed keeps its form";

    // One byte less and the same command turns into a POST. All its inputs move to the body, even
    // the short ones, the method name gains encoded quotes, and the query stays in the URL.
    c->MaxRequestLineBytes = int(getLine.size()) - 1;
    cmd.Execute(QStringLiteral("a=1"));
    const RecordedRequest r = server.lastRequest();
    EXPECT_EQ(r.requestLine, "POST /datasnap/rest/TServerMethods1/%22Mixed%22/?a=1 HTTP/1.1");
    EXPECT_EQ(r.body, R"({"_parameters":[-5,2.5,")" + std::string(3000, 'x') + R"( é/\""]})");
    EXPECT_EQ(r.header("Content-Type"), "text/plain;charset=UTF-8");
    // Index 3 is the result entry, after the three inputs.
    EXPECT_EQ(cmd.Parameters[3].Value, ParamValue(QStringLiteral("ok"))) << "the reply is read as always";
}

TEST(Wire, SessionIdIsCapturedSentAndClearedOnErrors)
{
    // Declared before the server because the handler counts through a reference to it and must not
    // outlive it.
    int call = 0;
    ScriptedServer server([&call](const RecordedRequest &) {
        switch (++call) {
        case 1: return Reply::json(R"({"result":["a"]})", "dssession=674681.563051.308762,dssessionexpires=1200000");
        case 2: return Reply::json(R"({"result":["b"]})");
        case 3: return Reply::json(R"({"result":["c"]})", "no-cache");
        case 4:
            return Reply::http(403, "Session has expired",
                               R"({"SessionExpired":"The specified session has expired due to inactivity )"
                               R"(or was an invalid Session ID"})");
        default: return Reply::json(R"({"result":["d"]})", "dssession=1.2.3");
        }
    });
    auto c = connectionTo(server);
    TDSRestCommand cmd = command(*c, "TServerMethods1.EchoString", kEcho);
    cmd.Parameters[0].Value = QStringLiteral("x");

    cmd.Execute();
    // The id ends at the comma, so the expiry that follows it is not part of it.
    EXPECT_EQ(c->SessionID(), QStringLiteral("674681.563051.308762"));
    cmd.Execute();
    EXPECT_EQ(server.lastRequest().header("Pragma"), "dssession=674681.563051.308762");
    EXPECT_EQ(c->SessionID(), QStringLiteral("674681.563051.308762")) << "a reply without Pragma keeps the id";
    cmd.Execute();
    EXPECT_EQ(c->SessionID(), QStringLiteral("674681.563051.308762"));
    try {
        cmd.Execute();
        FAIL() << "a 403 must raise";
    } catch (const TDSRestProtocolException &e) {
        EXPECT_EQ(e.Status, 403);
        // The message is the status line, then a colon and line break, then the text of the body's
        // SessionExpired member.
        EXPECT_EQ(e.Message.toStdString(), "HTTP/1.1 403 Session has expired:\r\nThe specified session has expired due "
                                           "to inactivity or was an invalid Session ID");
        EXPECT_TRUE(e.ResponseText.startsWith(QLatin1String("{\"SessionExpired\"")));
    }
    // The rejected id is forgotten, so the next call starts without one and can be given a new
    // session.
    EXPECT_TRUE(c->SessionID().isEmpty());
    // The "c" is from the third call, the last one that succeeded.
    EXPECT_EQ(cmd.Parameters[1].Value, ParamValue(QStringLiteral("c"))) << "outputs untouched by an error";
    cmd.Execute();
    EXPECT_FALSE(server.lastRequest().hasHeader("Pragma"));
    EXPECT_EQ(c->SessionID(), QStringLiteral("1.2.3"));
}

TEST(Wire, RepeatedPragmaLinesAreJoinedBeforeTheSessionIsRead)
{
    const std::vector<std::string> lines[] = {
        {"Pragma: no-cache", "Pragma: dssession=7.8.9,dssessionexpires=1200000"},
        {"pragma: dssession=7.8.9", "PRAGMA: no-cache"},
    };
    for (const auto &pragmas : lines) {
        ScriptedServer server([&pragmas](const RecordedRequest &) {
            std::vector<std::string> headers = {"Content-Type: application/json; charset=utf-8"};
            headers.insert(headers.end(), pragmas.begin(), pragmas.end());
            return Reply::http(200, "OK", R"({"result":["ok"]})", headers);
        });
        auto c = connectionTo(server);
        TDSRestCommand cmd = command(*c, "TServerMethods1.EchoString", kEcho);
        cmd.Execute();
        EXPECT_EQ(c->SessionID(), QStringLiteral("7.8.9")) << pragmas.front();
    }
}

TEST(Wire, ErrorMessagesFollowTheStatusLineAndBody)
{
    // The body adds to the message only through a non-empty "error" member, wherever it stands in
    // the object. With an empty text, an HTML page or no body, the status line stands alone,
    // without the colon. A 302 is reported as an error and not followed, and the version is the
    // one the server sent, such as HTTP/1.0.
    const struct {
        Reply reply;
        int status;
        const char *message;
    } cases[] = {
        {Reply::http(500, "Internal Server Error", R"({"error":"Boom"})"), 500,
         "HTTP/1.1 500 Internal Server Error:\r\nBoom"},
        {Reply::http(500, "Internal Server Error", R"({"error":""})"), 500, "HTTP/1.1 500 Internal Server Error"},
        {Reply::http(500, "Internal Server Error", R"({"x":1,"error":"second"})"), 500,
         "HTTP/1.1 500 Internal Server Error:\r\nsecond"},
        {Reply::http(403, "Forbidden", "<HTML><BODY><B>403 Forbidden</B></BODY></HTML>", {"Content-Type: text/html"}),
         403, "HTTP/1.1 403 Forbidden"},
        {Reply::http(404, "Not Found", ""), 404, "HTTP/1.1 404 Not Found"},
        {Reply::http(302, "Found", "", {"Location: http://elsewhere/"}), 302, "HTTP/1.1 302 Found"},
        {Reply{Reply::Kind::Send, "HTTP/1.0 501 Not Implemented\r\nContent-Length: 0\r\n\r\n", {}}, 501,
         "HTTP/1.0 501 Not Implemented"},
    };
    for (const auto &tc : cases) {
        ScriptedServer server([&tc](const RecordedRequest &) { return tc.reply; });
        auto c = connectionTo(server);
        // Set beforehand so that the check after the call can tell a cleared id from one that was
        // never there.
        c->SetSessionID(QStringLiteral("9.9.9"));
        TDSRestCommand cmd = command(*c, "TServerMethods1.EchoString", kEcho);
        try {
            cmd.Execute();
            ADD_FAILURE() << "no error for " << tc.message;
        } catch (const TDSRestProtocolException &e) {
            EXPECT_EQ(e.Status, tc.status);
            EXPECT_EQ(e.Message.toStdString(), tc.message);
        }
        EXPECT_TRUE(c->SessionID().isEmpty()) << "every protocol error clears the session";
    }
}

TEST(Wire, OneConnectionServesEveryCall)
{
    ScriptedServer server(echoResult);
    auto c = connectionTo(server);
    // Twenty calls in a row must share one accepted connection, so a connection opened per call
    // would show up as a count of 20.
    TDSRestCommand cmd = command(*c, "TServerMethods1.EchoString", kEcho);
    for (int i = 0; i < 20; ++i)
        cmd.Execute();
    EXPECT_EQ(server.requests().size(), 20u);
    EXPECT_EQ(server.connectionsAccepted(), 1);
}

TEST(Wire, FailuresBelowHttpAreTransportErrorsAndKeepTheSession)
{
    using Kind = TransportError::Kind;
    // Twice the 2048 bytes allowed below, so the reply is over the limit whether or not its length
    // was announced.
    const std::string big(4096, 'x');
    // In each case the request arrives whole and the reply fails. The slow reply keeps making
    // progress, so it times out only because the limit covers the whole exchange: with 40 ms a
    // byte, about ten bytes fit into 400 ms. The last huge body has no Content-Length, so the
    // limit must also be applied to the bytes as they arrive.
    const struct {
        const char *name;
        Reply reply;
        Kind kind;
    } cases[] = {
        {"never answers", Reply{Reply::Kind::NeverAnswer, {}, {}}, Kind::Timeout},
        {"answers byte by byte",
         Reply{Reply::Kind::SendSlowly, Reply::json(R"({"result":["slow"]})").bytes, std::chrono::milliseconds(40)},
         Kind::Timeout},
        {"closes without a reply", Reply{Reply::Kind::CloseWithoutReply, {}, {}}, Kind::Interrupted},
        {"closes mid-reply", Reply{Reply::Kind::SendPartThenClose, Reply::json(R"({"result":["cut"]})").bytes, {}},
         Kind::Interrupted},
        {"closes mid-body",
         Reply{
             Reply::Kind::SendPartThenClose, Reply::json(R"({"result":[")" + std::string(400, 'b') + "\"]}").bytes, {}},
         Kind::Interrupted},
        {"announces a huge body", Reply::json(R"({"result":[")" + big + "\"]}"), Kind::TooLarge},
        {"sends a huge body it did not announce",
         Reply{Reply::Kind::Send, "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n{\"result\":[\"" + big + "\"]}", {}},
         Kind::TooLarge},
    };
    for (const auto &tc : cases) {
        ScriptedServer server([&tc](const RecordedRequest &) { return tc.reply; });
        auto c = connectionTo(server);
        c->TotalTimeoutMs = 400;
        c->MaxReplyBytes = 2048;
        c->SetSessionID(QStringLiteral("1.2.3"));
        TDSRestCommand cmd = command(*c, "TServerMethods1.EchoString", kEcho);
        try {
            cmd.Execute();
            ADD_FAILURE() << tc.name << ": no error";
        } catch (const TransportError &e) {
            EXPECT_EQ(int(e.kind), int(tc.kind)) << tc.name << ": " << e.what();
            // This flag tells a caller that the server may already have acted on the call, so
            // repeating it could act twice.
            EXPECT_TRUE(e.requestSent) << tc.name << ": the server had the whole request";
            EXPECT_NE(std::string(e.what()).find("127.0.0.1"), std::string::npos) << e.what();
        }
        // The server did not reject the session here, so the id stays usable for the next call.
        EXPECT_EQ(c->SessionID(), QStringLiteral("1.2.3")) << tc.name;
    }
}

TEST(Wire, FailuresBeforeTheRequestWentOutSaySo)
{
    using Kind = TransportError::Kind;
    // The probe is destroyed at the end of the block, which leaves a port that was free a moment
    // ago and has no listener, so a connect to it is refused.
    int freePort;
    {
        ScriptedServer probe(echoResult);
        freePort = probe.port();
    }
    // Nobody takes connections from its queue, which two waiting ones fill.
    RawListener full(0);
    full.fillQueue(2);
    // Speaks plain HTTP to a client that expects a TLS handshake.
    RawListener plain(8);
    plain.answerEachWith("HTTP/1.1 400 Bad Request\r\nContent-Length: 0\r\n\r\n");
    // Each case stops at a different step before the request: connecting, looking up the name,
    // waiting for room in the queue, and the TLS handshake. The .invalid domain is reserved and
    // never resolves.
    const struct {
        const char *name;
        QString protocol, host;
        int port;
        Kind kind;
    } cases[] = {
        {"refused", QStringLiteral("http"), QStringLiteral("127.0.0.1"), freePort, Kind::Refused},
        {"name not found", QStringLiteral("http"), QStringLiteral("no-such-host.invalid"), freePort,
         Kind::NameNotFound},
        {"no room to connect", QStringLiteral("http"), QStringLiteral("127.0.0.1"), full.port(), Kind::Timeout},
        {"TLS refused", QStringLiteral("https"), QStringLiteral("127.0.0.1"), plain.port(), Kind::Tls},
    };
    for (const auto &tc : cases) {
        TDSRestConnection c;
        c.Protocol = tc.protocol;
        c.Host = tc.host;
        c.Port = tc.port;
        // The full queue gives no answer at all, so that case ends only when this limit runs out.
        c.ConnectTimeoutMs = 300;
        c.SetSessionID(QStringLiteral("4.5.6"));
        TDSRestCommand cmd = command(c, "TServerMethods1.EchoString", kEcho);
        try {
            cmd.Execute();
            ADD_FAILURE() << tc.name << ": no error";
        } catch (const TransportError &e) {
            EXPECT_EQ(int(e.kind), int(tc.kind)) << tc.name << ": " << e.what();
            // Nothing of the call reached a server, so it can be repeated without being carried
            // out twice.
            EXPECT_FALSE(e.requestSent) << tc.name;
        }
        EXPECT_EQ(c.SessionID(), QStringLiteral("4.5.6")) << tc.name;
    }
}

TEST(Wire, ARequestThatWentOutWholeIsNeverSentAgain)
{
    // The server takes the second request and drops the connection without a word: libcurl
    // would send it again on a fresh connection, and the server would act twice on it.
    ScriptedServer server([](const RecordedRequest &r) {
        // The reply depends on the path and not on a counter, so a repeated second request would
        // be dropped as well and still be counted.
        if (r.target().find("/second/") != std::string::npos)
            return Reply{Reply::Kind::CloseWithoutReply, {}, {}};
        return Reply::json(R"({"result":["ok"]})");
    });
    auto c = connectionTo(server);
    TDSRestCommand cmd = command(*c, "TServerMethods1.EchoString", kEcho);
    // The first call leaves an open connection for the second to reuse, and a reused connection
    // that closes without a reply is the case libcurl retries by itself.
    cmd.Parameters[0].Value = QStringLiteral("first");
    cmd.Execute();
    cmd.Parameters[0].Value = QStringLiteral("second");
    try {
        cmd.Execute();
        FAIL() << "a lost reply must be an error";
    } catch (const TransportError &e) {
        EXPECT_EQ(e.kind, TransportError::Kind::Interrupted) << e.what();
        EXPECT_TRUE(e.requestSent);
    }
    // The first call and one copy of the second make two. A silent repeat would make it three.
    EXPECT_EQ(server.requests().size(), 2u) << "the second request reached the server once";
    cmd.Parameters[0].Value = QStringLiteral("third");
    EXPECT_NO_THROW(cmd.Execute()) << "the next call opens a new connection";
}

TEST(Wire, HttpsVerifiesThePeer)
{
    ScriptedServer server(echoResult); // speaks plain HTTP: a TLS handshake cannot succeed
    auto c = connectionTo(server);
    // Only the scheme changes. The port is still that of the plain HTTP server, so the handshake
    // gets no valid answer.
    c->Protocol = QStringLiteral("https");
    c->TotalTimeoutMs = 1000;
    TDSRestCommand cmd = command(*c, "TServerMethods1.EchoString", kEcho);
    EXPECT_THROW(cmd.Execute(), TransportError);
    // The request must wait for the handshake, so a failed one leaves the server with nothing
    // recorded. Falling back to plain HTTP would show up here.
    EXPECT_TRUE(server.requests().empty()) << "no request may leave in the clear";
}
