#pragma once

#include "HttpMessage.h"

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace solbargo::demo {

// What one client may cost the server. Every limit ends the connection rather than waiting.
struct HttpLimits {
    // A kept-alive connection may stay silent this long before its next request.
    std::chrono::milliseconds idleTimeout{30'000};
    // From the first byte of a request to the end of its headers.
    std::chrono::milliseconds headerTimeout{10'000};
    // To receive a body, and to hand a reply over.
    std::chrono::milliseconds transferTimeout{60'000};
    std::size_t maxRequestLine = 16 * 1024; // 414 beyond
    std::size_t maxHeaderBytes = 16 * 1024; // all fields together; 431 beyond
    std::size_t maxHeaderCount = 100; // 431 beyond
    std::size_t maxConnections = 10'000; // further ones are closed at once
    int workerThreads = 8;
};

// An HTTP/1.1 server on one event loop: connections cost a socket and a small buffer while
// they wait, whatever their number or pace; only whole requests reach a worker thread. A
// request that breaks a limit gets its error and the connection is closed.
class HttpServer {
public:
    // Runs on a worker thread; may throw (the client then gets a bare 500).
    using Handler = std::function<HttpReply(const HttpRequest &)>;
    // The largest body accepted for this request line (413 beyond), decided once the
    // headers are in.
    using BodyLimit = std::function<std::size_t(std::string_view method, std::string_view target)>;

    HttpServer(HttpLimits limits, Handler handler, BodyLimit bodyLimit);
    ~HttpServer();

    // Binds the address; port 0 takes a free one. Returns the bound port; throws when the
    // address cannot be bound.
    int bind(const std::string &address, int port);
    // Serves until stop(), from any thread.
    void run();
    void stop();

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace solbargo::demo
