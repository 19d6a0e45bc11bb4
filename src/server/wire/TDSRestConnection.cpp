/*
 * Holds the address, credentials and limits of the server connection, and copies them into each
 * HTTP request that send performs. The session id links the calls: send adds it to a request and
 * takes a new one from a successful reply, while callers may clear it. That id has its own lock;
 * the other settings are read without one, so they must not change during a call.
 */
#include "server/wire/TDSRestConnection.h"

#include "common/DeploymentSettings.h"
#include "server/wire/UrlEncoding.h"

namespace solbargo {

TDSRestConnection::TDSRestConnection()
    : m_http(std::make_unique<HttpClient>()),
      // The buffers of one reply at its largest, kept for the next.
      m_bufferPool(std::make_shared<payload::BufferPool>(std::size_t(MaxReplyMemoryBytes)))
{
}

TDSRestConnection::TDSRestConnection(const DeploymentSettings &settings) : TDSRestConnection()
{
    Host = settings.host;
    Port = settings.port;
    Protocol = settings.protocol;
    ConnectTimeoutMs = settings.connectTimeoutMs;
    TotalTimeoutMs = settings.totalTimeoutMs;
    MaxReplyBytes = settings.maxReplyBytes;
    MaxInflatedBytes = settings.maxInflatedBytes;
    MaxReplyMemoryBytes = settings.maxReplyMemoryBytes;
    MaxRequestLineBytes = settings.maxRequestLineBytes;
    // The delegated constructor sized its pool from the default limit, so it is replaced once the
    // configured one is known. Later changes to MaxReplyMemoryBytes do not resize it.
    m_bufferPool = std::make_shared<payload::BufferPool>(std::size_t(MaxReplyMemoryBytes));
}

TDSRestConnection::~TDSRestConnection() = default;

QString TDSRestConnection::SessionID() const
{
    std::lock_guard lock(m_sessionMutex);
    return m_sessionId;
}

void TDSRestConnection::SetSessionID(const QString &id)
{
    std::lock_guard lock(m_sessionMutex);
    m_sessionId = id;
}

QByteArray TDSRestConnection::baseUrl() const
{
    QByteArray url = Protocol.isEmpty() ? QByteArray("http") : Protocol.toUtf8();
    url += "://";
    url += encodeUrlSegment(Host.isEmpty() ? QStringLiteral("localhost") : Host);
    if (Port > 0)
        url += ':' + QByteArray::number(Port);
    if (!UrlPath.isEmpty())
        url += '/' + UrlPath.toUtf8();
    url += '/' + Context.toUtf8();
    return url;
}

HttpResponse TDSRestConnection::send(const QByteArray &method, const QByteArray &url, const QByteArray &accept,
                                     const QByteArray &body)
{
    HttpRequest request;
    request.method = method;
    request.url = url;
    request.body = body;
    // A date this old asks for the full content rather than a 304, which exchange would raise as
    // an error.
    request.headers = {
        {"Accept", accept},
        {"Content-Type", "text/plain;charset=UTF-8"},
        {"If-Modified-Since", "Mon, 1 Oct 1990 05:00:00 GMT"},
    };
    if (const QString session = SessionID(); !session.isEmpty())
        request.headers.append(qMakePair(QByteArray("Pragma"), QByteArray("dssession=" + session.toUtf8())));
    request.headers.append(qMakePair(QByteArray("Connection"), QByteArray("Keep-Alive")));
    // A password without a user name is not sent.
    if (!UserName.isEmpty()) {
        request.userName = UserName.toUtf8();
        request.password = Password.toUtf8();
    }
    if (!ProxyHost.isEmpty())
        request.proxy = ProxyHost.toUtf8() + ':' + QByteArray::number(ProxyPort);
    request.connectTimeoutMs = ConnectTimeoutMs;
    request.totalTimeoutMs = TotalTimeoutMs;
    request.maxBodyBytes = MaxReplyBytes;

    HttpResponse response = m_http->perform(request);

    const bool success = response.status >= 200 && response.status <= 202;
    if (success) {
        const QByteArray pragma = response.header("Pragma");
        // From "dssession=12.34,x=1" the id starts at 10 and the comma is at 15, giving "12.34".
        // Without a comma, the length -1 makes mid take the rest.
        const qsizetype at = pragma.indexOf("dssession=");
        if (at >= 0) {
            const qsizetype start = at + qsizetype(sizeof("dssession=") - 1);
            const qsizetype comma = pragma.indexOf(',', start);
            const QByteArray id = pragma.mid(start, comma < 0 ? -1 : comma - start);
            // An empty id does not erase the one already held.
            if (!id.isEmpty())
                SetSessionID(QString::fromUtf8(id));
        }
    }
    return response;
}

} // namespace solbargo
