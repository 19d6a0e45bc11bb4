#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>

#include <string>

typedef void CURL;

namespace solbargo {

struct HttpRequest {
    QByteArray method = "GET";
    QByteArray url; // sent exactly as given: no re-encoding, no dot-segment removal
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;
    QByteArray userName, password; // HTTP basic authentication when userName is not empty
    QByteArray proxy; // "host:port", or empty for a direct connection
    long connectTimeoutMs = 10'000;
    long totalTimeoutMs = 60'000;
    qint64 maxBodyBytes = 256ll << 20;
};

struct HttpResponse {
    int status = 0;
    QByteArray httpVersion; // as in the status line: "HTTP/1.1"
    QByteArray reason;
    QList<QPair<QByteArray, QByteArray>> headers;
    std::string body; // with spare capacity at the end, so a JSON parser can read it padded

    // The value of that header, any letter case; the values of repeated lines joined with
    // ", " as HTTP allows (two Pragma lines "no-cache" and "dssession=..." give one list).
    QByteArray header(const QByteArray &name) const;
};

// One libcurl handle, so one persistent connection that successive requests reuse.
// Not thread-safe: the owner serialises its calls.
class HttpClient {
public:
    HttpClient();
    ~HttpClient();
    HttpClient(const HttpClient &) = delete;
    HttpClient &operator=(const HttpClient &) = delete;

    // Throws TransportError when no complete HTTP reply arrives.
    HttpResponse perform(const HttpRequest &request);

private:
    CURL *m_curl = nullptr; // made on the first request
};

} // namespace solbargo
