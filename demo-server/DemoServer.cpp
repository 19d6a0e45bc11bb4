/*
 * Turns whole HTTP requests into DataSnap replies. The HTTP server calls handle on a worker
 * thread; handle serves the banner picture itself and passes the rest to datasnap, which checks
 * the path and verb, finds or creates the session, then goes on to call or cache. A method's
 * cacheable results can stay in the session store, where later cache requests fetch them by the
 * item paths that call gave out. Errors become JSON replies, and a method can ask to be held, in
 * which case the same request comes through here again later.
 */
#include "DemoServer.h"

#include "BodyArguments.h"
#include "DemoMethods.h"
#include "RequestTarget.h"
#include "ServerLog.h"
#include "ServerMethodTable.h"
#include "SessionStore.h"

#include <strings.h>

#include <charconv>
#include <chrono>

namespace solbargo::demo {
namespace {

constexpr const char *kJsonType = "application/json; charset=utf-8";
constexpr const char *kSessionExpiredBody =
    R"({"SessionExpired":"The specified session has expired due to inactivity or was an invalid Session ID"})";
constexpr const char *kBannerPath = "/images/bandeau-commande.png";
// An order document of the largest size allowed, escaped in JSON, fits in the mail's body.
constexpr std::size_t kMailBodyLimit = 8u << 20;
constexpr std::size_t kBodyLimit = 64u << 10;
constexpr std::size_t kMaxBodyValues = 64;

// The body must already be JSON text: nothing is escaped here.
HttpReply jsonReply(int status, std::string body)
{
    HttpReply reply;
    reply.status = status;
    reply.contentType = kJsonType;
    reply.append(std::move(body));
    return reply;
}

HttpReply errorReply(int status, std::string_view message)
{
    std::string body = "{\"error\":";
    // The message can hold text from the request, such as an unknown method's name, so it is
    // escaped.
    json::writeString(body, message);
    body += '}';
    return jsonReply(status, std::move(body));
}

// An unknown, expired or ended session: no Pragma, the reason phrase of real servers.
HttpReply sessionExpired()
{
    HttpReply reply = jsonReply(403, kSessionExpiredBody);
    reply.reason = "Session has expired";
    return reply;
}

// Tries each start position. Adding the part's size on the left of the comparison, rather than
// subtracting it on the right, keeps the unsigned arithmetic from wrapping when the part is longer
// than the text.
bool containsIgnoringCase(std::string_view text, std::string_view part)
{
    for (std::size_t i = 0; i + part.size() <= text.size(); ++i)
        if (strncasecmp(text.data() + i, part.data(), part.size()) == 0)
            return true;
    return false;
}

// Returns a view into the caller's characters, which must outlive it.
std::string_view trimmed(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

// The session id of the request: "dssession" in the Pragma list (every Pragma field of the
// request joined), else ?sid=.
std::string requestedSession(const HttpRequest &req, const RequestTarget &target)
{
    // The views below point into this string, so it has to stay a named local until the id is
    // copied out.
    const std::string header = req.header("Pragma");
    std::string_view pragma = header;
    while (!pragma.empty()) {
        const auto comma = pragma.find(',');
        const std::string_view item = trimmed(pragma.substr(0, comma));
        // "dssession=" is 10 characters long; an item of just that length has an empty id and is
        // passed over. "dssessionexpires=900" does not match, its tenth character being "e" and
        // not "=".
        if (item.size() > 10 && strncasecmp(item.data(), "dssession=", 10) == 0)
            return std::string(item.substr(10));
        // Without the npos test, npos + 1 would wrap to 0 and the list would be read from its
        // start for ever.
        pragma = comma == std::string_view::npos ? std::string_view() : pragma.substr(comma + 1);
    }
    return target.queryValue("sid").value_or(std::string());
}

// The method a request line names: GET names it; the other verbs name update/accept/
// cancel<Name> unless the name is quoted, which names the method itself.
std::string methodName(std::string_view verb, const std::string &segment)
{
    // Decoding comes before the quote test, so that %22 counts as a quote: POST with %22Foo%22
    // names Foo, POST with Foo names updateFoo.
    std::string name = percentDecode(segment);
    if (name.size() >= 2 && name.front() == '"' && name.back() == '"')
        return name.substr(1, name.size() - 2);
    if (verb == "POST")
        return "update" + name;
    if (verb == "PUT")
        return "accept" + name;
    if (verb == "DELETE")
        return "cancel" + name;
    return name;
}

// A stream's bytes as the JSON array of their numbers.
std::string byteArray(const std::string &bytes)
{
    std::string out;
    // Room for the longest case: three digits and a comma for each byte, and the two brackets.
    out.reserve(bytes.size() * 4 + 2);
    out += '[';
    char digits[4];
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (i)
            out += ',';
        // The cast makes the byte 0xFF come out as 255; as a signed char it would give -1.
        const auto end = std::to_chars(digits, digits + sizeof digits, static_cast<unsigned char>(bytes[i])).ptr;
        out.append(digits, end);
    }
    out += ']';
    return out;
}

// Text that is JSON already is shared, not copied; only a stream has a new text built for it.
std::shared_ptr<const std::string> jsonText(const CachedValue &value)
{
    return value.isStream ? std::make_shared<const std::string>(byteArray(*value.text)) : value.text;
}

} // namespace

struct DemoServer::Impl {
    DemoMethods &methods;
    SessionStore &sessions;
    const std::shared_ptr<const std::string> banner;
    // Declared last so that it is destroyed first: its worker threads are joined while the members
    // their handler uses still exist.
    HttpServer http;

    // The handler keeps the address of this object, which therefore must not move; DemoServer
    // holds it through a pointer. The body limit needs no object at all.
    Impl(DemoMethods &m, SessionStore &s, HttpLimits limits, std::string bannerPng)
        : methods(m),
          sessions(s),
          banner(std::make_shared<const std::string>(std::move(bannerPng))),
          http(
              limits, [this](const HttpRequest &req) { return handle(req); },
              [](std::string_view verb, std::string_view target) { return bodyLimit(verb, target); })
    {
    }

    static std::size_t bodyLimit(std::string_view verb, std::string_view target);
    HttpReply handle(const HttpRequest &req);
    HttpReply datasnap(const HttpRequest &req, const RequestTarget &target, std::string &logName);
    HttpReply call(const HttpRequest &req, const RequestTarget &target, Session &session, std::string &logName);
    HttpReply cache(const HttpRequest &req, const RequestTarget &target, Session &session);
    HttpReply image(const HttpRequest &req) const;
};

DemoServer::DemoServer(DemoMethods &methods, SessionStore &sessions, HttpLimits limits, std::string orderBannerPng)
    : m_impl(std::make_unique<Impl>(methods, sessions, limits, std::move(orderBannerPng)))
{
}

// Defined here because the pointer can only delete Impl where that type is complete.
DemoServer::~DemoServer() = default;

HttpServer &DemoServer::http()
{
    return m_impl->http;
}

// Asked once the headers are in and before the body is read. The name goes through methodName as
// it does in call, so the verb counts: POST with "EmailSmtp" in quotes may send 8,388,608 bytes,
// while without quotes it names updateEmailSmtp and gets 65,536.
std::size_t DemoServer::Impl::bodyLimit(std::string_view verb, std::string_view target)
{
    const RequestTarget parsed = RequestTarget::parse(target);
    const auto &s = parsed.segments;
    const bool mail = s.size() >= 4 && s[0] == "datasnap" && s[1] == "rest" && methodName(verb, s[3]) == "EmailSmtp";
    return mail ? kMailBodyLimit : kBodyLimit;
}

HttpReply DemoServer::Impl::handle(const HttpRequest &req)
{
    const auto start = std::chrono::steady_clock::now();
    std::string logName = "-";
    HttpReply reply;
    // Only the query is cut off; the path is compared as sent, without decoding. With no "?" the
    // whole target is taken.
    if (std::string_view(req.target).substr(0, req.target.find('?')) == kBannerPath) {
        logName = "order banner";
        reply = image(req);
    } else {
        reply = datasnap(req, RequestTarget::parse(req.target), logName);
        reply.headers.emplace_back("Cache-Control", "no-cache");
    }
    // A held request is not answered yet, so it is not logged either. The pass that answers it
    // writes the line, with the time of that pass alone and not of the wait.
    if (reply.retryAt)
        return reply;
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    char duration[32];
    // to_chars writes no terminating zero, hence the end pointer. 12.34 ms is logged as "12.3 ms".
    const auto end = std::to_chars(duration, duration + sizeof duration, ms, std::chars_format::fixed, 1).ptr;
    logLine(req.method + " " + logName + " " + std::to_string(reply.status) + " " + std::string(duration, end) + " ms");
    return reply;
}

HttpReply DemoServer::Impl::image(const HttpRequest &req) const
{
    if (req.method != "GET")
        return errorReply(405, "The picture answers GET only");
    HttpReply reply;
    reply.contentType = "image/png";
    // A client may reuse the picture for 86,400 seconds, one day, without asking again.
    reply.headers.emplace_back("Cache-Control", "max-age=86400");
    reply.append(banner);
    return reply;
}

// The path and the verb are checked before the session store is touched, so a request refused for
// either creates no session.
HttpReply DemoServer::Impl::datasnap(const HttpRequest &req, const RequestTarget &target, std::string &logName)
{
    const auto &segments = target.segments;
    if (segments.size() < 2 || segments[0] != "datasnap" || (segments[1] != "rest" && segments[1] != "cache"))
        return errorReply(404, "Not found");
    if (req.method != "GET" && req.method != "POST" && req.method != "PUT" && req.method != "DELETE")
        return errorReply(405, "DataSnap answers GET, POST, PUT and DELETE");
    logName = segments[1];
    const std::string requested = requestedSession(req, target);
    // Only a request without an id gets a new session. An id that cannot be resumed is refused,
    // which tells the client that its session is gone. The shared pointer keeps the session alive
    // until the reply is built.
    const std::shared_ptr<Session> session = requested.empty() ? sessions.create() : sessions.resume(requested);
    if (!session)
        return sessionExpired();
    HttpReply reply;
    try {
        reply = segments[1] == "rest" ? call(req, target, *session, logName) : cache(req, target, *session);
    } catch (const SessionNotSignedIn &) {
        sessions.end(*session);
        return sessionExpired();
    } catch (const MethodError &e) {
        // The text of a MethodError is meant for the client; that of other exceptions goes to the
        // log, and the client gets a general message. This handler must stay ahead of the one for
        // std::exception.
        reply = errorReply(500, e.what());
    } catch (const std::exception &e) {
        logLine(std::string("internal error in ") + logName + ": " + e.what());
        reply = errorReply(500, "Internal error of the demo server");
    }
    // Error replies from call and cache carry the session id too. The client sends it back in the
    // form that requestedSession reads.
    reply.headers.emplace_back("Pragma", "dssession=" + session->id()
                                             + ",dssessionexpires=" + std::to_string(sessions.idleTimeout().count()));
    return reply;
}

HttpReply DemoServer::Impl::call(const HttpRequest &req, const RequestTarget &target, Session &session,
                                 std::string &logName)
{
    const auto &segments = target.segments;
    if (segments.size() < 4)
        return errorReply(404, "No method named in the request");
    const std::string className = percentDecode(segments[2]);
    const std::string name = methodName(req.method, segments[3]);
    // The class name must match exactly, letter case included.
    const ServerMethod *method = className == kServerClass ? findServerMethod(name) : nullptr;
    if (!method) {
        logName = "(unknown method)";
        return errorReply(500, className + "." + name + " method not found in the server method list");
    }
    logName = method->name;

    std::vector<std::optional<std::string>> values;
    // Values from the path come first, then those of the body; their order decides which input
    // each one fills. The "null" test is made on the segment before it is decoded.
    for (std::size_t i = 4; i < segments.size(); ++i)
        values.push_back(segments[i] == "null" ? std::nullopt : std::optional(percentDecode(segments[i])));
    for (auto &v : bodyArguments(req.body, kMaxBodyValues))
        values.push_back(std::move(v));
    // With one value in the path, one in the body and three declared inputs, the message says 2
    // out of 3.
    if (values.size() < method->inputs.size())
        return errorReply(500, "Server method " + method->name + " consumed only " + std::to_string(values.size())
                                   + " input parameters out of " + std::to_string(method->inputs.size())
                                   + ". Either call with more parameters or change method definition.");
    values.resize(method->inputs.size()); // values beyond the declared ones are not read

    // The last value tells the method that this request was held before and has now come back.
    const CallContext context{sessions, session, req.clientAddress, req.deferredTo.has_value()};
    MethodResult result = methods.call(*method, MethodArguments(*method, std::move(values)), context);
    HttpReply reply;
    // Outputs are ignored here: the method is called again, with the same request, at the time it
    // gave.
    if (result.holdUntil) {
        reply.retryAt = result.holdUntil;
        return reply;
    }
    std::vector<MethodOutput> &outputs = result.outputs;
    reply.status = req.method == "PUT" ? 201 : 200;
    reply.contentType = kJsonType;
    std::optional<int> cacheId;
    if (containsIgnoringCase(req.header("Accept"), "application/rest")) {
        // Results that can be cached stay in the session; the reply gives their item paths.
        std::vector<CachedValue> kept;
        // at[k] is the place in outputs of kept[k], since outputs that are not cacheable are
        // skipped.
        std::vector<std::size_t> at;
        for (std::size_t i = 0; i < outputs.size(); ++i)
            if (outputs[i].cacheable) {
                at.push_back(i);
                kept.push_back({outputs[i].text, outputs[i].isStream});
            }
        if (!kept.empty()) {
            cacheId = sessions.cache(session, std::move(kept));
            // No id means that the store did not take the values, so no item path can be given
            // out.
            if (!cacheId)
                return errorReply(500, "Result too large for the session cache ("
                                           + std::to_string(sessions.cacheBudget())
                                           + " bytes at most): call the method without the cache");
            // The last number counts the kept values, not the outputs. If outputs 1 and 2 of three
            // are kept under id 7, at is {1, 2}, output 1 becomes "7/0/0" and output 2 "7/0/1".
            for (std::size_t k = 0; k < at.size(); ++k)
                outputs[at[k]] = MethodOutput::json(json::Value(std::to_string(*cacheId) + "/0/" + std::to_string(k)));
        }
        // Set whenever the client accepts this type, even if no output was cacheable.
        reply.contentType = "application/rest";
    }
    reply.append("{\"result\":[");
    for (std::size_t i = 0; i < outputs.size(); ++i) {
        if (i)
            reply.append(",");
        reply.append(jsonText({outputs[i].text, outputs[i].isStream}));
    }
    // Gives {"result":[...]}, or {"result":[...],"cacheId":7,"cmdIndex":0} when values were kept
    // under id 7.
    reply.append(cacheId ? "],\"cacheId\":" + std::to_string(*cacheId) + ",\"cmdIndex\":0}" : std::string("]}"));
    return reply;
}

HttpReply DemoServer::Impl::cache(const HttpRequest &req, const RequestTarget &target, Session &session)
{
    const auto &segments = target.segments;
    std::vector<int> numbers;
    for (std::size_t i = 2; i < segments.size(); ++i) {
        const std::string &s = segments[i];
        // Nine digits at most, so up to 999,999,999: stoi then cannot overflow an int.
        // /datasnap/cache/7/0/1 gives {7, 0, 1}.
        if (s.empty() || s.size() > 9 || s.find_first_not_of("0123456789") != std::string::npos)
            return errorReply(400, "Bad cache item path");
        numbers.push_back(std::stoi(s));
    }
    if (req.method == "DELETE") {
        // No number drops every entry of the session, one number drops that entry, and a longer
        // path is refused.
        if (numbers.empty())
            sessions.dropAllCaches(session);
        else if (numbers.size() > 1)
            return errorReply(400, "Only a whole cache entry can be deleted");
        else if (!sessions.dropCache(session, numbers[0]))
            return errorReply(404, "No such cache entry");
        return jsonReply(200, R"({"result":[true]})");
    }
    if (req.method != "GET")
        return errorReply(405, "The cache answers GET and DELETE");
    if (numbers.size() != 3)
        return errorReply(400, "A cache item path is <cache id>/<command index>/<parameter index>");
    const auto item = sessions.cached(session, numbers[0], numbers[1], numbers[2]);
    if (!item)
        return errorReply(404, "No such cache item");
    HttpReply reply;
    // Raw bytes go out only for a stream asked for with ?json=false; otherwise a stream is sent as
    // an array of numbers.
    if (item->isStream && target.queryValue("json") == "false") {
        reply.contentType = "application/octet-stream";
        reply.append(item->text);
        return reply;
    }
    reply.contentType = kJsonType;
    // A single item stands directly under "result", not in an array as in the replies of call.
    reply.append("{\"result\":");
    reply.append(jsonText(*item));
    reply.append("}");
    return reply;
}

} // namespace solbargo::demo
