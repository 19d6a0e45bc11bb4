#include "server/wire/HttpClient.h"

#include "server/wire/CurlLibrary.h"
#include "server/wire/RestErrors.h"

#include <QString>

#include <curl/curl.h>

#include <algorithm>

namespace solbargo {
namespace {

constexpr std::size_t kPadding = 64; // what the JSON parser reads past the end

struct Transfer {
    HttpResponse *response;
    qint64 maxBodyBytes;
    std::size_t requestBodyBytes;
    qint64 contentLength = -1; // as announced, when it was
    bool tooLarge = false;
    bool headersComplete = false; // the blank line after the headers arrived

    // What of the request went out, attempt by attempt (libcurl may try again on a fresh
    // connection when a reused one turns out dead).
    std::size_t sentBytes = 0; // of this attempt
    std::size_t requestHeadBytes = 0; // of this attempt's header block, once it all went out
    std::string sentHead = {}; // this attempt's header bytes until the blank line
    bool wholeRequestSent = false; // by this attempt or an earlier one
    bool resendRefused = false;
};

// libcurl's trace of what it wrote to the connection (plain text, before any TLS).
int onTrace(CURL *, curl_infotype type, char *data, size_t size, void *user)
{
    if (type != CURLINFO_HEADER_OUT && type != CURLINFO_DATA_OUT)
        return 0;
    auto *t = static_cast<Transfer *>(user);
    t->sentBytes += size;
    if (t->requestHeadBytes == 0) {
        t->sentHead.append(data, std::min(size, std::size_t(65536)));
        if (const std::size_t end = t->sentHead.find("\r\n\r\n"); end != std::string::npos)
            t->requestHeadBytes = end + 4;
    }
    if (t->requestHeadBytes != 0 && t->sentBytes >= t->requestHeadBytes + t->requestBodyBytes)
        t->wholeRequestSent = true;
    return 0;
}

// Called before each attempt to send the request. A request that already went out whole is
// not sent again: the server may have acted on it (an order mailed) before the connection
// died, and only the caller can decide whether to repeat it.
int beforeSending(void *user, char *, char *, int, int)
{
    auto *t = static_cast<Transfer *>(user);
    if (t->wholeRequestSent) {
        t->resendRefused = true;
        return CURL_PREREQFUNC_ABORT;
    }
    t->sentBytes = 0;
    t->requestHeadBytes = 0;
    t->sentHead.clear();
    return CURL_PREREQFUNC_OK;
}

size_t onBody(char *data, size_t size, size_t count, void *user)
{
    auto *t = static_cast<Transfer *>(user);
    const size_t n = size * count;
    std::string &body = t->response->body;
    if (qint64(body.size() + n) > t->maxBodyBytes) {
        t->tooLarge = true;
        return 0; // aborts the transfer
    }
    if (body.capacity() < body.size() + n + kPadding) {
        // The announced length at once: growing by doubling would hold the body twice.
        const std::size_t needed = body.size() + n;
        const std::size_t wanted =
            t->contentLength > qint64(needed) ? std::size_t(t->contentLength) : std::max(body.capacity() * 2, needed);
        body.reserve(wanted + kPadding);
    }
    body.append(data, n);
    return n;
}

size_t onHeader(char *data, size_t size, size_t count, void *user)
{
    auto *t = static_cast<Transfer *>(user);
    HttpResponse *response = t->response;
    const size_t n = size * count;
    QByteArray line(data, qsizetype(n));
    while (line.endsWith('\n') || line.endsWith('\r'))
        line.chop(1);
    if (line.isEmpty()) {
        t->headersComplete = true;
    } else if (line.startsWith("HTTP/")) {
        t->headersComplete = false;
        // A new status line (after a 1xx, or a redirect) starts the header set anew.
        response->headers.clear();
        t->contentLength = -1;
        const qsizetype firstSpace = line.indexOf(' ');
        const qsizetype secondSpace = line.indexOf(' ', firstSpace + 1);
        response->httpVersion = line.left(firstSpace);
        response->status = line.mid(firstSpace + 1, secondSpace < 0 ? -1 : secondSpace - firstSpace - 1).toInt();
        response->reason = secondSpace < 0 ? QByteArray() : line.mid(secondSpace + 1);
    } else if (const qsizetype colon = line.indexOf(':'); colon > 0) {
        response->headers.append({line.left(colon).trimmed(), line.mid(colon + 1).trimmed()});
        if (response->headers.last().first.compare("Content-Length", Qt::CaseInsensitive) == 0) {
            bool ok = false;
            const qint64 length = response->headers.last().second.toLongLong(&ok);
            if (ok && length > t->maxBodyBytes) {
                t->tooLarge = true; // refused before a byte of it is read
                return 0; // aborts the transfer
            }
            t->contentLength = ok ? length : -1;
        }
    }
    return n;
}

QString hostOf(const QByteArray &url)
{
    const qsizetype start = url.indexOf("://");
    const qsizetype from = start < 0 ? 0 : start + 3;
    const qsizetype end = url.indexOf('/', from);
    return QString::fromUtf8(url.mid(from, end < 0 ? -1 : end - from));
}

[[noreturn]] void throwTransport(CURLcode code, const char *detail, const HttpRequest &request,
                                 const Transfer &transfer)
{
    using Kind = TransportError::Kind;
    const QString server = hostOf(request.url);
    const QString why = transfer.resendRefused ? QStringLiteral("the server closed the connection without answering")
                                               : QString::fromUtf8(*detail ? detail : curlLibrary().easyStrerror(code));
    const bool sent = transfer.wholeRequestSent;
    if (transfer.tooLarge)
        throw TransportError(Kind::TooLarge,
                             QStringLiteral("Réponse du serveur %1 trop volumineuse (plus de %2 octets)")
                                 .arg(server)
                                 .arg(request.maxBodyBytes),
                             sent);
    switch (code) {
    case CURLE_COULDNT_CONNECT:
        throw TransportError(Kind::Refused, QStringLiteral("Connexion au serveur %1 impossible : %2").arg(server, why),
                             sent);
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
        throw TransportError(Kind::NameNotFound, QStringLiteral("Serveur %1 introuvable : %2").arg(server, why), sent);
    case CURLE_OPERATION_TIMEDOUT:
        throw TransportError(Kind::Timeout,
                             QStringLiteral("Le serveur %1 n'a pas répondu à temps : %2").arg(server, why), sent);
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
        throw TransportError(Kind::Tls,
                             QStringLiteral("Connexion sécurisée au serveur %1 refusée : %2").arg(server, why), sent);
    case CURLE_GOT_NOTHING:
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR:
    case CURLE_PARTIAL_FILE:
    case CURLE_WEIRD_SERVER_REPLY:
    case CURLE_ABORTED_BY_CALLBACK:
        throw TransportError(Kind::Interrupted,
                             QStringLiteral("Échange avec le serveur %1 interrompu : %2").arg(server, why), sent);
    default:
        throw TransportError(Kind::Other,
                             QStringLiteral("Erreur de communication avec le serveur %1 : %2").arg(server, why), sent);
    }
}

} // namespace

QByteArray HttpResponse::header(const QByteArray &name) const
{
    QByteArray joined;
    bool found = false;
    for (const auto &[key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) != 0)
            continue;
        if (found)
            joined += ", ";
        joined += value;
        found = true;
    }
    return joined;
}

HttpClient::HttpClient() = default;

HttpClient::~HttpClient()
{
    if (m_curl)
        curlLibrary().easyCleanup(m_curl);
}

HttpResponse HttpClient::perform(const HttpRequest &request)
{
    const CurlLibrary &curl = curlLibrary();
    if (!m_curl && !(m_curl = curl.easyInit()))
        throwCurlWillNotStart();
    HttpResponse response;
    Transfer transfer{&response, request.maxBodyBytes, std::size_t(request.body.size())};
    char errorText[CURL_ERROR_SIZE] = {};

    CURL *c = m_curl;
    curl.easySetopt(c, CURLOPT_URL, request.url.constData());
    curl.easySetopt(c, CURLOPT_PATH_AS_IS, 1L);
    curl.easySetopt(c, CURLOPT_NOSIGNAL, 1L);
    curl.easySetopt(c, CURLOPT_ERRORBUFFER, errorText);
    curl.easySetopt(c, CURLOPT_CONNECTTIMEOUT_MS, request.connectTimeoutMs);
    curl.easySetopt(c, CURLOPT_TIMEOUT_MS, request.totalTimeoutMs);
    curl.easySetopt(c, CURLOPT_PROXY, request.proxy.constData()); // "" also ignores proxy variables
    curl.easySetopt(c, CURLOPT_FOLLOWLOCATION, 0L);
    curl.easySetopt(c, CURLOPT_WRITEFUNCTION, onBody);
    curl.easySetopt(c, CURLOPT_WRITEDATA, &transfer);
    curl.easySetopt(c, CURLOPT_HEADERFUNCTION, onHeader);
    curl.easySetopt(c, CURLOPT_HEADERDATA, &transfer);
    curl.easySetopt(c, CURLOPT_VERBOSE, 1L); // for the trace of what went out, which onTrace keeps
    curl.easySetopt(c, CURLOPT_DEBUGFUNCTION, onTrace);
    curl.easySetopt(c, CURLOPT_DEBUGDATA, &transfer);
    curl.easySetopt(c, CURLOPT_PREREQFUNCTION, beforeSending);
    curl.easySetopt(c, CURLOPT_PREREQDATA, &transfer);
    if (request.userName.isEmpty()) {
        curl.easySetopt(c, CURLOPT_HTTPAUTH, CURLAUTH_NONE);
        curl.easySetopt(c, CURLOPT_USERNAME, nullptr);
        curl.easySetopt(c, CURLOPT_PASSWORD, nullptr);
    } else {
        curl.easySetopt(c, CURLOPT_HTTPAUTH, CURLAUTH_BASIC);
        curl.easySetopt(c, CURLOPT_USERNAME, request.userName.constData());
        curl.easySetopt(c, CURLOPT_PASSWORD, request.password.constData());
    }

    const bool hasBody = request.method == "POST" || request.method == "PUT";
    if (request.method == "GET") {
        curl.easySetopt(c, CURLOPT_HTTPGET, 1L);
        curl.easySetopt(c, CURLOPT_CUSTOMREQUEST, nullptr);
    } else if (hasBody) {
        curl.easySetopt(c, CURLOPT_POST, 1L);
        curl.easySetopt(c, CURLOPT_POSTFIELDS, request.body.constData());
        curl.easySetopt(c, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(request.body.size()));
        curl.easySetopt(c, CURLOPT_CUSTOMREQUEST, request.method == "POST" ? nullptr : request.method.constData());
    } else {
        curl.easySetopt(c, CURLOPT_HTTPGET, 1L);
        curl.easySetopt(c, CURLOPT_CUSTOMREQUEST, request.method.constData());
    }

    curl_slist *headers = nullptr;
    for (const auto &[name, value] : request.headers)
        headers = curl.slistAppend(headers, QByteArray(name + ": " + value).constData());
    headers = curl.slistAppend(headers, "Expect:"); // no 100-continue round trip
    curl.easySetopt(c, CURLOPT_HTTPHEADER, headers);

    const CURLcode code = curl.easyPerform(c);
    curl.easySetopt(c, CURLOPT_HTTPHEADER, nullptr);
    curl.easySetopt(c, CURLOPT_ERRORBUFFER, nullptr);
    curl.slistFreeAll(headers);
    if (code != CURLE_OK)
        throwTransport(code, errorText, request, transfer);
    if (!transfer.headersComplete) // the peer closed inside the headers
        throwTransport(CURLE_PARTIAL_FILE, "connection closed before the end of the headers", request, transfer);
    response.body.reserve(response.body.size() + kPadding);
    return response;
}

} // namespace solbargo
