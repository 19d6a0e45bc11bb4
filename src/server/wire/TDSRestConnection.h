#pragma once

#include "server/payload/BufferPool.h"
#include "server/wire/HttpClient.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>
#include <mutex>

namespace solbargo {

struct DeploymentSettings;

// The connection to the business server: where it is, the session id it hands out, and the
// one HTTP client (one persistent connection) that every call goes through.
//
// The address settings are fixed before the first call. Calls from several threads are
// serialised by callMutex(), held around each whole remote call.
class TDSRestConnection {
public:
    TDSRestConnection();
    explicit TDSRestConnection(const DeploymentSettings &settings);
    ~TDSRestConnection();

    QString Host;
    int Port = 8040;
    QString Protocol = QStringLiteral("http");
    QString UrlPath;
    QString Context = QStringLiteral("datasnap/");
    QString RESTContext = QStringLiteral("rest/");
    QString CacheContext = QStringLiteral("cache/");
    QString UserName;
    QString Password;
    bool LoginPrompt = false;
    bool PreserveSessionID = true;
    QString ProxyHost;
    int ProxyPort = 8888;
    int ConnectTimeoutMs = 10'000;
    int TotalTimeoutMs = 60'000;
    qint64 MaxReplyBytes = 256ll << 20;
    qint64 MaxInflatedBytes = 256ll << 20;
    qint64 MaxReplyMemoryBytes = 1ll << 30;
    int MaxRequestLineBytes = 8000;

    // Asked for credentials before a call when LoginPrompt is on; false abandons the call.
    std::function<bool(QString &userName, QString &password)> OnLogin;

    QString SessionID() const;
    void SetSessionID(const QString &id);

    // "http://host:8040" (+ "/UrlPath") + "/" + Context: the part every URL starts with.
    QByteArray baseUrl() const;

    std::mutex &callMutex() { return m_callMutex; }

    // Where the datasets of this connection's replies take their buffers, and give them back
    // when the table holding them lets go: a refresh after a refresh touches no new memory.
    const std::shared_ptr<payload::BufferPool> &bufferPool() const { return m_bufferPool; }

    // Sends one request with the headers every call carries and the session id; keeps the
    // session id of a successful reply. Does not interpret the status.
    HttpResponse send(const QByteArray &method, const QByteArray &url, const QByteArray &accept,
                      const QByteArray &body = {});

private:
    mutable std::mutex m_sessionMutex;
    QString m_sessionId;
    std::mutex m_callMutex;
    std::unique_ptr<HttpClient> m_http;
    std::shared_ptr<payload::BufferPool> m_bufferPool;
};

} // namespace solbargo
