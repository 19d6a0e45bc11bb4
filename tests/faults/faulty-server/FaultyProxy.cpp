/*
 * Chooses what a client gets back for each request: the real server's reply untouched, that reply
 * damaged, or one made up here. The method named in the request target is looked up in a fault
 * table that setFault and clearFaults change under a mutex. A failure on the way, whether in
 * reaching the real server or in damaging its reply, becomes a 502 answer.
 */
#include "FaultyProxy.h"

#include "Upstream.h"

#include <chrono>
#include <optional>
#include <stdexcept>

namespace solbargo::testing {
namespace {

Reply sendAsIs(const HttpReply &reply)
{
    return Reply{Reply::Kind::Send, reply.bytes(), {}};
}

// A request that carries a session id the real server has never given.
RecordedRequest withUnknownSession(RecordedRequest request)
{
    std::erase_if(request.headers, [](const auto &header) { return header.first == "Pragma"; });
    request.headers.emplace_back("Pragma", "dssession=999999.999999.999999");
    return request;
}

} // namespace

std::string remoteMethodOf(const std::string &target)
{
    static const std::string prefix = "/datasnap/rest/TServerMethods1/";
    if (target.compare(0, prefix.size(), prefix) != 0)
        return {};
    // "/datasnap/rest/TServerMethods1/GetPhoto/12?x=1" gives "GetPhoto"; without a later slash or
    // question mark the rest of the target is the name.
    const std::size_t end = target.find_first_of("/?", prefix.size());
    return target.substr(prefix.size(), end == std::string::npos ? std::string::npos : end - prefix.size());
}

void FaultyProxy::setFault(const std::string &method, Fault fault)
{
    std::lock_guard lock(m_mutex);
    m_faults[method] = fault;
}

void FaultyProxy::clearFaults()
{
    std::lock_guard lock(m_mutex);
    m_faults.clear();
}

Reply FaultyProxy::handle(const RecordedRequest &request)
{
    std::optional<Fault> fault;
    {
        // The fault is copied out so that the lock ends before any forwarding: a slow real server
        // then holds up neither other requests nor a change of faults.
        std::lock_guard lock(m_mutex);
        const auto found = m_faults.find(remoteMethodOf(request.target()));
        if (found != m_faults.end())
            fault = found->second;
    }
    try {
        if (!fault)
            return sendAsIs(forwardRequest(m_upstreamPort, request));
        return forward(request, *fault);
    } catch (const std::exception &e) {
        // The real server is away (being restarted): the client sees what a proxy shows then.
        return Reply::http(502, "Bad Gateway", e.what(), {"Content-Type: text/plain"});
    }
}

Reply FaultyProxy::forward(const RecordedRequest &request, Fault fault)
{
    switch (fault) {
    // The real server never sees this request, so a silent send leaves no mail behind; the same
    // goes for the HTML, not-JSON and huge replies.
    case Fault::Silent: return Reply{Reply::Kind::NeverAnswer, {}, {}};
    case Fault::HtmlError:
        return Reply::http(500, "Internal Server Error",
                           "<!DOCTYPE html><html><head><title>500</title></head><body><h1>Erreur interne</h1>"
                           "<p>Le service est momentanément indisponible.</p></body></html>",
                           {"Content-Type: text/html; charset=utf-8"});
    case Fault::NotJson:
        return Reply::http(200, "OK", "<html><body>Maintenance en cours</body></html>",
                           {"Content-Type: text/html; charset=utf-8"});
    case Fault::NotPicture: {
        HttpReply reply = forwardRequest(m_upstreamPort, request);
        reply.body = photoThatIsNoPicture();
        return sendAsIs(reply);
    }
    case Fault::HugeBody:
        return Reply::http(200, "OK", "{\"result\":[\"" + std::string(std::size_t(64) << 20, 'A') + "\"]}");
    case Fault::Expired: return sendAsIs(forwardRequest(m_upstreamPort, withUnknownSession(request)));
    default: break;
    }

    // From here on the real server has done the work, even if the client never gets a usable
    // answer: a cut or trickled send has really been handed over.
    HttpReply reply = forwardRequest(m_upstreamPort, request);
    switch (fault) {
    case Fault::Trickle: return Reply{Reply::Kind::SendSlowly, reply.bytes(), std::chrono::seconds(1)};
    case Fault::Cut: return Reply{Reply::Kind::SendPartThenClose, reply.bytes(), {}};
    case Fault::TruncatedJson: reply.body.resize(reply.body.size() / 2); break;
    // Throws when the reply holds no dataset, which handle turns into a 502.
    default: reply.body = withDataSetFault(reply.body, fault); break;
    }
    return sendAsIs(reply);
}

} // namespace solbargo::testing
