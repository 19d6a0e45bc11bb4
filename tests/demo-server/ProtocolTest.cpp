#include "DemoAccounts.h"
#include "DemoServerProcess.h"
#include "ErrorReply.h"
#include "server/json/JsonValue.h"
#include "server/proxy/TClientModule2.h"
#include "server/wire/HttpClient.h"
#include "server/wire/RestErrors.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

using namespace solbargo;
using solbargo::demo::test::DemoServerProcess;
using solbargo::demo::test::errorMemberOf;

namespace {

// Capture 1 is the session id, capture 2 the expiry: "dssession=1.2.3,dssessionexpires=3000" gives
// "1.2.3" and "3000". The anchors make a header with anything before or after fail.
const QRegularExpression
    kPragma(QStringLiteral("^dssession=(\\d{1,6}\\.\\d{1,6}\\.\\d{1,6}),dssessionexpires=(\\d+)$"));
constexpr const char *kExpiredBody =
    R"({"SessionExpired":"The specified session has expired due to inactivity or was an invalid Session ID"})";

// Plain HTTP requests, for what the client library never sends.
class RawClient {
public:
    explicit RawClient(int port) : m_base("http://127.0.0.1:" + QByteArray::number(port)) { }

    HttpResponse send(const QByteArray &method, const QByteArray &path, const QByteArray &session = {},
                      const QByteArray &accept = "application/JSON", const QByteArray &body = {})
    {
        HttpRequest r;
        r.method = method;
        r.url = m_base + path;
        r.headers = {{"Accept", accept}};
        if (!session.isEmpty())
            r.headers.append({"Pragma", "dssession=" + session});
        r.body = body;
        return m_http.perform(r);
    }
    // Gives an empty string when the header is missing or has another form, because a failed match
    // captures nothing.
    static QString sessionOf(const HttpResponse &r)
    {
        return kPragma.match(QString::fromLatin1(r.header("Pragma"))).captured(1);
    }

private:
    QByteArray m_base;
    HttpClient m_http;
};

} // namespace

TEST(Protocol, MethodNamesVerbsAndErrorTexts)
{
    DemoServerProcess server;
    RawClient raw(server.port());
    struct Case {
        const char *method;
        const char *path; // after /datasnap/rest/
        int status;
        const char *text; // the result text, or the error message
    };
    // An unquoted name is looked up with a prefix that depends on the verb: POST EchoString
    // becomes updateEchoString, PUT acceptEchoString, DELETE cancelEchoString. A name in quotes
    // (%22) is taken as it stands, so the same verbs then reach EchoString. Case matters in names,
    // and a successful PUT answers 201 instead of 200.
    const Case cases[] = {
        {"GET", "TServerMethods1/EchoString/x/", 200, "x"},
        {"GET", "TServerMethods1/Nope/", 500, "TServerMethods1.Nope method not found in the server method list"},
        {"GET", "TOther/EchoString/x/", 500, "TOther.EchoString method not found in the server method list"},
        {"GET", "TServerMethods1/echostring/x/", 500,
         "TServerMethods1.echostring method not found in the server method list"},
        {"GET", "TServerMethods1/EchoString/", 500,
         "Server method EchoString consumed only 0 input parameters out of 1. Either call with more parameters or "
         "change method definition."},
        {"GET", "TServerMethods1/Get_ClientArticlesUserNames/x/", 500,
         "Server method Get_ClientArticlesUserNames consumed only 1 input parameters out of 2. Either call with more "
         "parameters or change method definition."},
        {"GET", "TServerMethods1/GetCatNiveau0Names/a/b/", 500,
         "TServerMethods1.GetCatNiveau0Names is not provided by the demo server"},
        {"POST", "TServerMethods1/EchoString/x/", 500,
         "TServerMethods1.updateEchoString method not found in the server method list"},
        {"PUT", "TServerMethods1/EchoString/x/", 500,
         "TServerMethods1.acceptEchoString method not found in the server method list"},
        {"DELETE", "TServerMethods1/EchoString/x/", 500,
         "TServerMethods1.cancelEchoString method not found in the server method list"},
        {"POST", "TServerMethods1/%22EchoString%22/x/", 200, "x"},
        {"PUT", "TServerMethods1/%22EchoString%22/x/", 201, "x"},
        {"DELETE", "TServerMethods1/%22ReverseString%22/abc/", 200, "cba"},
        {"POST", "TServerMethods1/%22DataModuleCreate%22/", 500,
         "Server method DataModuleCreate consumed only 0 input parameters out of 1. Either call with more parameters "
         "or change method definition."},
        {"GET", "TServerMethods1/ReverseString/%C3%A9t%C3%A9%F0%9F%93%A6/", 200, "📦été"},
    };
    for (const Case &c : cases) {
        const HttpResponse r = raw.send(c.method, QByteArray("/datasnap/rest/") + c.path);
        EXPECT_EQ(r.status, c.status) << c.method << " " << c.path;
        if (c.status == 500) {
            EXPECT_EQ(errorMemberOf(r), c.text) << c.path;
        } else {
            // The text is pasted in without JSON escaping, so a successful case must not expect
            // quotes, backslashes or control characters. Comparing the raw body also fixes that
            // "é" and the emoji are sent as plain UTF-8.
            EXPECT_EQ(r.body, std::string(R"({"result":[")") + c.text + "\"]}") << c.path;
        }
        // No request here names a session, yet error replies must carry an id just like successful
        // ones.
        EXPECT_TRUE(kPragma.match(QString::fromLatin1(r.header("Pragma"))).hasMatch())
            << c.path << " " << r.header("Pragma").toStdString();
        EXPECT_EQ(r.header("Content-Type"), "application/json; charset=utf-8");
    }
}

TEST(Protocol, SegmentsAreSplitBeforeDecoding)
{
    DemoServerProcess server;
    RawClient raw(server.port());
    struct Case {
        const char *segments;
        const char *echoed;
    };
    // "a%2Fb" is one segment and echoes as "a/b"; decoded before the split it would echo only "a",
    // as "one/two" echoes "one". The word null is likewise recognized before decoding: bare it
    // gives an empty text, while "%6Eull" gives the text "null". A plus sign stays a plus, and
    // what follows the question mark is not part of the argument.
    const Case cases[] = {
        {"a%2Fb/", "a/b"},
        {"x+y/", "x+y"},
        {"%41/", "A"},
        {"100%25/", "100%"},
        {"/", ""},
        {"null/", ""},
        {"%6Eull/", "null"},
        {"%2E%2E/", ".."},
        {"one/two/", "one"},
        {"a%20b?json=true", "a b"},
        {"caf%C3%A9/?json=false&x=1", "café"},
    };
    for (const Case &c : cases) {
        const HttpResponse r = raw.send("GET", QByteArray("/datasnap/rest/TServerMethods1/EchoString/") + c.segments);
        EXPECT_EQ(r.status, 200) << c.segments;
        // Both sides are parsed, so a difference in how characters are escaped does not count.
        EXPECT_EQ(json::parse(r.body),
                  json::parse(std::string(R"({"result":[)") + json::write(json::Value(c.echoed)) + "]}"))
            << c.segments;
    }
    // Through the client library, whose encoder must agree with the server's decoding. (A
    // text "null" reads as null on any server of this protocol, so it is not among them.)
    TClientModule2 module(server.clientSettings());
    // "%41" must come back as those three characters, not as "A", which holds only if the client
    // encodes the percent sign itself.
    for (const char *text : {"%41", "100%25", "50%", ".", "..", "a/b", "x y", "é€", "#?:\\^{|}`"})
        EXPECT_EQ(module.ServerMethods1Client()->EchoString(QString::fromUtf8(text)), QString::fromUtf8(text)) << text;
}

TEST(Protocol, GetPhotoSendsItsSizeAsAPlainInteger)
{
    DemoServerProcess server;
    RawClient raw(server.port());
    const HttpResponse r = raw.send("GET", "/datasnap/rest/TServerMethods1/GetPhoto/CAB0010/");
    ASSERT_EQ(r.status, 200);
    // The size has to be a bare number, followed by the array of bytes in decimal, which starts
    // with the PNG signature.
    static const QRegularExpression form(
        QStringLiteral(R"(^\{"result":\[(\d+),\[137,80,78,71,13,10,26,10,[0-9,]+\]\]\}$)"));
    const auto match = form.match(QString::fromStdString(r.body));
    ASSERT_TRUE(match.hasMatch()) << r.body.substr(0, 80);
    EXPECT_EQ(json::parse(r.body).find("result")->asArray()[1].asArray().size(), match.captured(1).toULongLong());
}

TEST(Protocol, SessionsLastWhileUsedAndExpireWhenIdle)
{
    DemoServerProcess server({QStringLiteral("--session-timeout"), QStringLiteral("3")});
    RawClient raw(server.port());
    const HttpResponse first = raw.send("GET", "/datasnap/rest/TServerMethods1/EchoString/a/");
    const QString id = RawClient::sessionOf(first);
    ASSERT_FALSE(id.isEmpty());
    EXPECT_EQ(kPragma.match(QString::fromLatin1(first.header("Pragma"))).captured(2), QStringLiteral("3000"));

    // Each use restarts the idle time: 4 s after the first call the session still lives.
    for (int i = 0; i < 2; ++i) {
        server.letTimePass(std::chrono::seconds(2));
        const HttpResponse again = raw.send("GET", "/datasnap/rest/TServerMethods1/EchoString/b/", id.toLatin1());
        EXPECT_EQ(again.status, 200);
        EXPECT_EQ(RawClient::sessionOf(again), id);
    }
    // ?sid= names the session too.
    EXPECT_EQ(raw.send("GET", "/datasnap/rest/TServerMethods1/EchoString/c/?sid=" + id.toLatin1()).status, 200);

    // Counted from the ?sid= request, the last use; 4 s idle exceeds the limit of 3 s.
    server.letTimePass(std::chrono::seconds(4));
    const HttpResponse expired = raw.send("GET", "/datasnap/rest/TServerMethods1/EchoString/d/", id.toLatin1());
    EXPECT_EQ(expired.status, 403);
    EXPECT_EQ(expired.body, kExpiredBody);
    // A refusal hands out no new session.
    EXPECT_TRUE(expired.header("Pragma").isEmpty());

    // An id in the right form that this server did not give out gets the same answer as an expired
    // one.
    const HttpResponse unknown = raw.send("GET", "/datasnap/rest/TServerMethods1/EchoString/e/", "1.2.3");
    EXPECT_EQ(unknown.status, 403);
    EXPECT_EQ(unknown.body, kExpiredBody);
}

TEST(Protocol, TheClientRecoversFromAnExpiredSession)
{
    DemoServerProcess server({QStringLiteral("--session-timeout"), QStringLiteral("1")});
    TClientModule2 module(server.clientSettings());
    TServerMethods1Client &proxy = *module.ServerMethods1Client();
    EXPECT_EQ(proxy.EchoString(QStringLiteral("one")), QStringLiteral("one"));
    const QString first = module.DSRestConnection1.SessionID();
    ASSERT_FALSE(first.isEmpty());
    server.letTimePass(std::chrono::seconds(2));
    // Caught by hand because the status and both texts of the exception are checked, which
    // EXPECT_THROW does not allow.
    try {
        proxy.EchoString(QStringLiteral("two"));
        ADD_FAILURE() << "the expired session was accepted";
    } catch (const TDSRestProtocolException &e) {
        EXPECT_EQ(e.Status, 403);
        EXPECT_TRUE(e.ResponseText.contains(QStringLiteral("SessionExpired")));
        EXPECT_TRUE(e.Message.endsWith(
            QStringLiteral(":\r\nThe specified session has expired due to inactivity or was an invalid Session ID")))
            << e.Message.toStdString();
    }
    // The refused call made the client drop its id. The next call therefore goes out without one
    // and gets a new session; had the old id been kept, "three" would be refused as well.
    EXPECT_TRUE(module.DSRestConnection1.SessionID().isEmpty());
    EXPECT_EQ(proxy.EchoString(QStringLiteral("three")), QStringLiteral("three"));
    EXPECT_FALSE(module.DSRestConnection1.SessionID().isEmpty());
    EXPECT_NE(module.DSRestConnection1.SessionID(), first);
}

TEST(Protocol, CachedResultsAreKeptPerSession)
{
    DemoServerProcess server;
    TClientModule2 module(server.clientSettings());
    TServerMethods1Client &proxy = *module.ServerMethods1Client();
    ASSERT_TRUE(demo::test::signInAs(module, "CLT003"));
    const QString criteria = QStringLiteral("and (F_Article.CL_No1 in (994))");
    // Fetched without the cache, to compare with the cached copy below.
    const auto direct = proxy.Get_ClientArticlesCatalogueNames(QStringLiteral("CLT003"), criteria);

    const auto first = proxy.Get_ClientArticlesCatalogueNames_Cache(QStringLiteral("CLT003"), criteria);
    const auto second = proxy.Get_ClientArticlesUserNames_Cache(QStringLiteral("riviera"), QStringLiteral("Soleil06"));
    // The first number of the path counts the results cached in this session, so the second call
    // gets 1 and the photo further down 2.
    EXPECT_EQ(first->ItemPath(), QStringLiteral("0/0/0"));
    EXPECT_EQ(second->ItemPath(), QStringLiteral("1/0/0"));
    const auto kept = first->GetValue();
    ASSERT_EQ(kept->count(), 1);
    EXPECT_EQ(kept->dataSet(0), direct->dataSet(0));
    EXPECT_EQ(second->GetValue()->dataSet(0).rowCount(), 1u);

    // The raw forms: the application/rest reply, a GET of the item, DELETEs.
    RawClient raw(server.port());
    // The raw requests share the module's session, so they see its cached items and continue its
    // numbering.
    const QByteArray session = module.DSRestConnection1.SessionID().toLatin1();
    const HttpResponse cached =
        raw.send("GET", "/datasnap/rest/TServerMethods1/EchoString/x/", session, "application/rest");
    EXPECT_EQ(cached.body, R"({"result":["x"]})") << "a text is not cached";
    const HttpResponse photo =
        raw.send("GET", "/datasnap/rest/TServerMethods1/GetPhoto/CAB0010/", session, "application/rest");
    EXPECT_EQ(photo.header("Content-Type"), "application/rest");
    const json::Value photoReply = json::parse(photo.body);
    // The second entry of the result holds the item path, where the plain JSON reply has the
    // bytes. Its first two numbers return as cacheId and cmdIndex.
    EXPECT_EQ(json::write(photoReply.asObject()[0].second.asArray()[1]), R"("2/0/0")");
    EXPECT_EQ(json::write(*photoReply.find("cacheId")), "2");
    EXPECT_EQ(json::write(*photoReply.find("cmdIndex")), "0");
    const HttpResponse item = raw.send("GET", "/datasnap/cache/2/0/0", session);
    EXPECT_EQ(item.status, 200);
    EXPECT_TRUE(item.body.starts_with("{\"result\":[137,80,78,71,")) << item.body.substr(0, 40);
    EXPECT_EQ(raw.send("GET", "/datasnap/cache/2/0/0").status, 404) << "another session sees nothing";

    // A full item path cannot be deleted; the cache id alone, as in the next request, is what
    // removes the result.
    EXPECT_EQ(raw.send("DELETE", "/datasnap/cache/2/0/0", session).status, 400);
    EXPECT_EQ(raw.send("DELETE", "/datasnap/cache/2", session).status, 200);
    EXPECT_EQ(raw.send("GET", "/datasnap/cache/2/0/0", session).status, 404);
    first->Delete();
    EXPECT_THROW(first->GetValue(), TDSRestProtocolException);
    // Without the id, the next GetValue would be sent outside the session that holds the second
    // result and would fail, although the item still exists.
    module.DSRestConnection1.SetSessionID(QString::fromLatin1(session)); // every error reply drops it
    EXPECT_EQ(second->GetValue()->dataSet(0).rowCount(), 1u);
    // With no cache id, DELETE empties the whole cache of the session, which takes the second
    // result with it.
    EXPECT_EQ(raw.send("DELETE", "/datasnap/cache", session).status, 200);
    EXPECT_THROW(second->GetValue(), TDSRestProtocolException);
}
