#include "DemoServer.h"

#include "DemoMethods.h"
#include "RequestTarget.h"
#include "ServerLog.h"
#include "ServerMethodTable.h"
#include "SessionStore.h"

#include <httplib.h>
#include <strings.h>

#include <charconv>
#include <chrono>
#include <stdexcept>

namespace solbargo::demo {
namespace {

constexpr const char *kJsonType = "application/json; charset=utf-8";
constexpr const char *kSessionExpiredBody =
    R"({"SessionExpired":"The specified session has expired due to inactivity or was an invalid Session ID"})";

struct Reply {
    int status = 200;
    std::string body;
    std::string contentType = kJsonType;
};

Reply errorReply(int status, const std::string &message)
{
    std::string body = "{\"error\":";
    json::writeString(body, message);
    body += '}';
    return {status, std::move(body)};
}

bool containsIgnoringCase(std::string_view text, std::string_view part)
{
    for (std::size_t i = 0; i + part.size() <= text.size(); ++i)
        if (strncasecmp(text.data() + i, part.data(), part.size()) == 0)
            return true;
    return false;
}

std::string_view trimmed(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

// The session id of the request: "dssession" in the Pragma list, else ?sid=.
std::string requestedSession(const httplib::Request &req, const RequestTarget &target)
{
    const std::string header = req.get_header_value("Pragma");
    std::string_view pragma = header;
    while (!pragma.empty()) {
        const auto comma = pragma.find(',');
        const std::string_view item = trimmed(pragma.substr(0, comma));
        if (item.size() > 10 && strncasecmp(item.data(), "dssession=", 10) == 0)
            return std::string(item.substr(10));
        pragma = comma == std::string_view::npos ? std::string_view() : pragma.substr(comma + 1);
    }
    return target.queryValue("sid").value_or(std::string());
}

// Input values carried in a POST or PUT body: one JSON value, or {"_parameters": [...]}.
std::vector<std::optional<std::string>> bodyArguments(const std::string &body)
{
    std::vector<std::optional<std::string>> values;
    if (body.empty())
        return values;
    json::Value parsed;
    try {
        parsed = json::parse(body);
    } catch (const json::JsonError &e) {
        throw MethodError(std::string("The request body is not JSON: ") + e.what());
    }
    const json::Value *list = parsed.find("_parameters");
    const json::Array single{parsed};
    for (const json::Value &v : list && list->isArray() ? list->asArray() : single)
        values.push_back(v.isNull() ? std::nullopt : std::optional(v.isString() ? v.asString() : json::write(v)));
    return values;
}

} // namespace

struct DemoServer::Impl {
    DemoMethods &methods;
    SessionStore &sessions;
    httplib::Server http;

    Reply call(const httplib::Request &req, const RequestTarget &target, Session &session, std::string &logName);
    Reply cache(const httplib::Request &req, const RequestTarget &target, Session &session);
    void handle(const httplib::Request &req, httplib::Response &res);
};

DemoServer::DemoServer(DemoMethods &methods, SessionStore &sessions, int threads)
    : m_impl(new Impl{methods, sessions, {}})
{
    httplib::Server &http = m_impl->http;
    http.new_task_queue = [threads] { return new httplib::ThreadPool(std::size_t(threads)); };
    // Headers and body go out in separate writes: without this, Nagle's algorithm holds
    // the body back until the client's delayed acknowledgement.
    http.set_tcp_nodelay(true);
    http.set_keep_alive_max_count(1'000'000);
    http.set_keep_alive_timeout(30);
    http.set_payload_max_length(16u << 20);
    const auto handler = [impl = m_impl.get()](const httplib::Request &req, httplib::Response &res) { impl->handle(req, res); };
    // Routes match the decoded path, which may hold line breaks: match every character.
    const std::string everything = "[\\s\\S]*";
    http.Get(everything, handler);
    http.Post(everything, handler);
    http.Put(everything, handler);
    http.Delete(everything, handler);
}

DemoServer::~DemoServer() = default;

int DemoServer::bind(const std::string &address, int port)
{
    const int bound = port == 0 ? m_impl->http.bind_to_any_port(address)
                                : (m_impl->http.bind_to_port(address, port) ? port : -1);
    if (bound <= 0)
        throw std::runtime_error("cannot listen on " + address + ":" + std::to_string(port));
    return bound;
}

void DemoServer::run()
{
    m_impl->http.listen_after_bind();
}

void DemoServer::stop()
{
    m_impl->http.stop();
}

void DemoServer::Impl::handle(const httplib::Request &req, httplib::Response &res)
{
    const auto start = std::chrono::steady_clock::now();
    const RequestTarget target = RequestTarget::parse(req.target);
    const auto &segments = target.segments;
    std::string logName = "-";
    Reply reply;
    std::shared_ptr<Session> session;

    if (segments.size() < 2 || segments[0] != "datasnap" || (segments[1] != "rest" && segments[1] != "cache")) {
        reply = errorReply(404, "Not found");
    } else {
        logName = segments[1];
        const std::string requested = requestedSession(req, target);
        session = requested.empty() ? sessions.create() : sessions.resume(requested);
        if (!session) {
            reply = {403, kSessionExpiredBody};
        } else {
            try {
                reply = segments[1] == "rest" ? call(req, target, *session, logName) : cache(req, target, *session);
            } catch (const MethodError &e) {
                reply = errorReply(500, e.what());
            } catch (const std::exception &e) {
                logLine(std::string("internal error in ") + logName + ": " + e.what());
                reply = errorReply(500, "Internal error of the demo server");
            }
        }
    }

    res.status = reply.status;
    res.set_header("Cache-Control", "no-cache");
    if (session && reply.status != 403)
        res.set_header("Pragma", "dssession=" + session->id() + ",dssessionexpires="
                                     + std::to_string(sessions.idleTimeout().count()));
    res.set_content(std::move(reply.body), reply.contentType.c_str());

    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    char duration[32];
    const auto end = std::to_chars(duration, duration + sizeof duration, ms, std::chars_format::fixed, 1).ptr;
    logLine(req.method + " " + logName + " " + std::to_string(reply.status) + " " + std::string(duration, end) + " ms");
}

Reply DemoServer::Impl::call(const httplib::Request &req, const RequestTarget &target, Session &session, std::string &logName)
{
    const auto &segments = target.segments;
    if (segments.size() < 4)
        return errorReply(404, "No method named in the request");
    const std::string className = percentDecode(segments[2]);
    std::string name = percentDecode(segments[3]);
    // GET names the method; the other verbs name update/accept/cancel<Name> unless the
    // name is quoted, which names the method itself.
    if (name.size() >= 2 && name.front() == '"' && name.back() == '"')
        name = name.substr(1, name.size() - 2);
    else if (req.method == "POST")
        name = "update" + name;
    else if (req.method == "PUT")
        name = "accept" + name;
    else if (req.method == "DELETE")
        name = "cancel" + name;

    const ServerMethod *method = className == kServerClass ? findServerMethod(name) : nullptr;
    if (!method) {
        logName = "(unknown method)";
        return errorReply(500, className + "." + name + " method not found in the server method list");
    }
    logName = method->name;

    std::vector<std::optional<std::string>> values;
    for (std::size_t i = 4; i < segments.size(); ++i)
        values.push_back(segments[i] == "null" ? std::nullopt : std::optional(percentDecode(segments[i])));
    for (auto &v : bodyArguments(req.body))
        values.push_back(std::move(v));
    if (values.size() < method->inputs.size())
        return errorReply(500, "Server method " + method->name + " consumed only " + std::to_string(values.size())
                                   + " input parameters out of " + std::to_string(method->inputs.size())
                                   + ". Either call with more parameters or change method definition.");
    values.resize(method->inputs.size()); // values beyond the declared ones are not read

    std::vector<MethodOutput> outputs = methods.call(*method, MethodArguments(*method, std::move(values)));

    Reply reply;
    reply.status = req.method == "PUT" ? 201 : 200;
    json::Array result;
    std::optional<int> cacheId;
    if (containsIgnoringCase(req.get_header_value("Accept"), "application/rest")) {
        // Results that can be cached stay in the session; the reply gives their item paths.
        std::vector<CachedValue> kept;
        std::vector<std::size_t> at;
        for (std::size_t i = 0; i < outputs.size(); ++i)
            if (outputs[i].cacheable) {
                at.push_back(i);
                kept.push_back({std::move(outputs[i].value), outputs[i].isStream});
            }
        if (!kept.empty()) {
            cacheId = session.cache(std::move(kept));
            for (std::size_t k = 0; k < at.size(); ++k)
                outputs[at[k]].value = std::to_string(*cacheId) + "/0/" + std::to_string(k);
        }
        reply.contentType = "application/rest";
    }
    for (MethodOutput &o : outputs)
        result.push_back(std::move(o.value));
    json::Object body{{"result", std::move(result)}};
    if (cacheId) {
        body.emplace_back("cacheId", *cacheId);
        body.emplace_back("cmdIndex", 0);
    }
    reply.body = json::write(json::Value(std::move(body)));
    return reply;
}

Reply DemoServer::Impl::cache(const httplib::Request &req, const RequestTarget &target, Session &session)
{
    const auto &segments = target.segments;
    std::vector<int> numbers;
    for (std::size_t i = 2; i < segments.size(); ++i) {
        const std::string &s = segments[i];
        if (s.empty() || s.size() > 9 || s.find_first_not_of("0123456789") != std::string::npos)
            return errorReply(400, "Bad cache item path");
        numbers.push_back(std::stoi(s));
    }
    if (req.method == "DELETE") {
        if (numbers.empty())
            session.dropAllCaches();
        else if (numbers.size() > 1)
            return errorReply(400, "Only a whole cache entry can be deleted");
        else if (!session.dropCache(numbers[0]))
            return errorReply(404, "No such cache entry");
        return {200, R"({"result":[true]})"};
    }
    if (req.method != "GET")
        return errorReply(405, "The cache answers GET and DELETE");
    if (numbers.size() != 3)
        return errorReply(400, "A cache item path is <cache id>/<command index>/<parameter index>");
    const auto item = session.cached(numbers[0], numbers[1], numbers[2]);
    if (!item)
        return errorReply(404, "No such cache item");
    if (item->isStream && target.queryValue("json") == "false") {
        std::string bytes;
        for (const json::Value &b : item->value.asArray())
            bytes.push_back(char(b.asNumber().i));
        return {200, std::move(bytes), "application/octet-stream"};
    }
    return {200, json::write(json::Value(json::Object{{"result", item->value}}))};
}

} // namespace solbargo::demo
