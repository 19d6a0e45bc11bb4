/*
 * Serves HTTP on one event loop, which does all the socket work, and a pool of worker threads,
 * which run the handler. A connection goes round a cycle: wait for a first byte, read and check
 * the headers, read the body, hand the request to a worker, send the reply, wait again. Each step
 * starts the next from its completion callback, and these callbacks hold the shared pointer that
 * keeps the connection alive. A reply can also put the request on a timer, which hands it to a
 * worker again. The owner calls bind, then run, which blocks until stop.
 */
#include "HttpServer.h"

#include "ServerLog.h"
#include "server/json/JsonValue.h"

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

#include <atomic>
#include <optional>
#include <stdexcept>

namespace solbargo::demo {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;

// A reply body made of shared pieces, handed to the socket one after the other.
struct PiecesBody {
    using value_type = std::vector<std::shared_ptr<const std::string>>;

    // Lets prepare_payload work out the Content-Length before anything is sent.
    static std::uint64_t size(const value_type &pieces)
    {
        std::uint64_t total = 0;
        for (const auto &piece : pieces)
            total += piece->size();
        return total;
    }

    // Keeps a reference to the pieces, so the response that owns them must live until the write
    // ends; m_response sees to that.
    class writer {
    public:
        using const_buffers_type = asio::const_buffer;

        template <bool isRequest, class Fields>
        writer(const http::header<isRequest, Fields> &, const value_type &pieces) : m_pieces(pieces)
        {
        }
        void init(beast::error_code &ec) { ec = {}; }
        // Returns the next piece and whether others follow; none ends the body. For the pieces "a"
        // and "" it gives "a" with true, then skips the empty one and returns none.
        boost::optional<std::pair<const_buffers_type, bool>> get(beast::error_code &ec)
        {
            ec = {};
            while (m_next < m_pieces.size() && m_pieces[m_next]->empty())
                ++m_next;
            if (m_next == m_pieces.size())
                return boost::none;
            const std::string &piece = *m_pieces[m_next++];
            return std::make_pair(asio::const_buffer(piece.data(), piece.size()), m_next < m_pieces.size());
        }

    private:
        const value_type &m_pieces;
        std::size_t m_next = 0;
    };
};

// Closes the connection after the reply: when a request is refused before its body is read, the
// bytes that follow cannot be taken for a next request.
HttpReply errorReply(int status, std::string_view message)
{
    HttpReply reply;
    reply.status = status;
    reply.contentType = "application/json; charset=utf-8";
    std::string body = "{\"error\":";
    json::writeString(body, message);
    body += '}';
    reply.append(std::move(body));
    reply.closeAfter = true;
    return reply;
}

// Logs a repeated event at most once every ten seconds, with the count since.
class RareLog {
public:
    // After a line at second 0, events at seconds 3 and 5 are only counted, and one at second 12
    // logs "3 times". There is no lock: the accept callbacks, which run on the event loop, are the
    // callers.
    void note(const std::string &what)
    {
        ++m_count;
        const auto now = SteadyClock::now();
        if (now - m_last < std::chrono::seconds(10))
            return;
        logLine(what + " (" + std::to_string(m_count) + " times since the last such line)");
        m_last = now;
        m_count = 0;
    }

private:
    SteadyClock::time_point m_last{};
    long m_count = 0;
};

} // namespace

std::string HttpRequest::header(std::string_view name) const
{
    std::string joined;
    for (const auto &[field, value] : headers)
        if (beast::iequals(field, name)) {
            if (!joined.empty())
                joined += ", ";
            joined += value;
        }
    return joined;
}

struct HttpServer::Impl {
    HttpLimits limits;
    Handler handler;
    BodyLimit bodyLimit;
    // Atomic because the last pointer to a connection can be released on a worker thread, so its
    // destructor may count down there while the event loop reads the number.
    std::atomic<std::size_t> connections{0};
    RareLog refusedConnections, acceptFailures;

    // Declared after the counter, so destroyed before it: callbacks still waiting in the loop then
    // release their connections, whose destructors count down.
    asio::io_context io{1};
    tcp::acceptor acceptor{io};
    asio::steady_timer acceptPause{io};
    // Declared last: stopped and joined first, while the event loop's objects still exist.
    asio::thread_pool workers;

    Impl(HttpLimits l, Handler h, BodyLimit b)
        : limits(l), handler(std::move(h)), bodyLimit(std::move(b)), workers(std::size_t(l.workerThreads))
    {
    }
    ~Impl()
    {
        // Requests still queued are not started; join waits for the handlers already running. The
        // replies these post go to a loop that still exists but no longer runs.
        workers.stop();
        workers.join();
    }

    void accept();
    class Connection;
};

// One client connection, driven by the event loop; its request goes to a worker once whole.
class HttpServer::Impl::Connection : public std::enable_shared_from_this<Connection> {
public:
    // 65,536 bytes is the most the buffer may hold, not what it takes at the start. The retry
    // timer shares the stream's executor, so its callback runs on the event loop.
    Connection(HttpServer::Impl &server, tcp::socket socket)
        : m_server(server), m_stream(std::move(socket)), m_buffer(64 * 1024), m_retry(m_stream.get_executor())
    {
        ++m_server.connections;
        beast::error_code ec;
        // The peer may be gone already. The overload with an error code is used because an
        // exception here would leave the accept callback and end run.
        const tcp::endpoint peer = m_stream.socket().remote_endpoint(ec);
        m_clientAddress = ec ? std::string("?") : peer.address().to_string();
        // Headers and body leave in separate writes: without this, Nagle's algorithm holds
        // the body back until the client's delayed acknowledgement.
        m_stream.socket().set_option(tcp::no_delay(true), ec);
    }
    // Runs when no pending callback holds the connection any longer, whichever way it ended.
    ~Connection() { --m_server.connections; }

    void start() { waitForRequest(); }

private:
    const HttpLimits &limits() const { return m_server.limits; }

    // A kept-alive connection waits for the first byte of its next request.
    void waitForRequest()
    {
        // A client may send its next request without waiting for the reply. Those bytes are
        // already in the buffer, and waiting for more could last until the idle timeout.
        if (m_buffer.size() > 0)
            return readHeader();
        m_stream.expires_after(limits().idleTimeout);
        m_stream.async_read_some(m_buffer.prepare(1024),
                                 [self = shared_from_this()](beast::error_code ec, std::size_t n) {
                                     if (ec)
                                         return self->close();
                                     // Makes the bytes readable, so that the parser starts with
                                     // them.
                                     self->m_buffer.commit(n);
                                     self->readHeader();
                                 });
    }

    void readHeader()
    {
        // A parser reads one message only, so each request gets a new one.
        m_parser.emplace();
        // The 4 bytes are the line end after the request line and the empty line after the fields.
        m_parser->header_limit(std::uint32_t(limits().maxRequestLine + limits().maxHeaderBytes + 4));
        // The body's limit depends on the method: it is set once the headers are in.
        m_parser->body_limit(boost::none);
        m_stream.expires_after(limits().headerTimeout);
        http::async_read_header(m_stream, m_buffer, *m_parser,
                                [self = shared_from_this()](beast::error_code ec, std::size_t) { self->onHeader(ec); });
    }

    void onHeader(beast::error_code ec)
    {
        // Comes first because the parser has stopped and only the raw bytes can tell which limit
        // was passed.
        if (ec == http::error::header_limit)
            return refuseOversizedHeader();
        if (ec == beast::error::timeout) {
            logLine("connection from " + m_clientAddress + " closed: its request headers took longer than "
                    + std::to_string(limits().headerTimeout.count() / 1000) + " s");
            return close();
        }
        // The client left or the socket was closed: there is nobody to answer and nothing worth a
        // log line.
        if (ec == http::error::end_of_stream || ec == asio::error::eof || ec == asio::error::operation_aborted
            || ec == asio::error::connection_reset)
            return close();
        if (ec)
            return refuse(400, "Requête HTTP illisible : " + ec.message());

        const auto &request = m_parser->get();
        // Both values are needed for the reply, when the parser is gone.
        m_version = request.version();
        m_keepAlive = request.keep_alive();
        // The whole line counts, as for a line too long for the parser: "GET <target> HTTP/1.1".
        const std::size_t requestLine = request.method_string().size() + request.target().size() + 10;
        if (requestLine > limits().maxRequestLine)
            return refuse(414, "Ligne de requête de plus de " + std::to_string(limits().maxRequestLine) + " octets");
        std::size_t count = 0, bytes = 0;
        for (const auto &field : request) {
            ++count;
            // The 4 stands for the colon, the space and the line end: "Host: a" counts 4 + 1 + 4 =
            // 9 bytes.
            bytes += field.name_string().size() + field.value().size() + 4;
        }
        if (count > limits().maxHeaderCount || bytes > limits().maxHeaderBytes)
            return refuse(431, "En-têtes trop nombreux ou trop longs : " + std::to_string(count) + " champs, "
                                   + std::to_string(bytes) + " octets");
        // A body is framed by its length, or by chunks when the coding is "chunked" alone: the
        // parser reads a body of any other coding as empty, and its bytes as the next request.
        if (const auto codings = request.equal_range(http::field::transfer_encoding);
            codings.first != codings.second
            && (std::next(codings.first) != codings.second || !beast::iequals(codings.first->value(), "chunked")))
            return refuse(400, "Transfer-Encoding refusé : seul « chunked » est accepté");
        const std::size_t bodyLimit = m_server.bodyLimit(request.method_string(), request.target());
        // A declared length over the limit is refused before any more of the body is read. A
        // chunked body declares none, and is stopped by the parser's limit set just below.
        if (const auto length = m_parser->content_length(); length && *length > bodyLimit)
            return refuse(413, "Corps de requête de " + std::to_string(*length) + " octets pour "
                                   + std::to_string(bodyLimit) + " au plus");
        m_parser->body_limit(bodyLimit);
        if (m_parser->is_done())
            return dispatch();
        // Such a client may hold its body back until it gets this interim reply. It goes out after
        // the checks above, so that a body too large is refused without being sent.
        if (beast::iequals(request[http::field::expect], "100-continue")) {
            m_continue.emplace(http::status::continue_, m_version);
            m_stream.expires_after(limits().transferTimeout);
            return http::async_write(m_stream, *m_continue,
                                     [self = shared_from_this()](beast::error_code ec, std::size_t) {
                                         if (ec)
                                             return self->close();
                                         self->readBody();
                                     });
        }
        readBody();
    }

    // Past the header limit the parser stops: the request line alone tells 414 from 431.
    void refuseOversizedHeader()
    {
        // flat_buffer keeps its bytes in one block, so a single view covers them.
        const auto data = m_buffer.data();
        const std::string_view raw(static_cast<const char *>(data.data()), data.size());
        const auto endOfLine = raw.find("\r\n");
        if (endOfLine == std::string_view::npos || endOfLine > limits().maxRequestLine)
            return refuse(414, "Ligne de requête de plus de " + std::to_string(limits().maxRequestLine) + " octets");
        refuse(431, "En-têtes de plus de " + std::to_string(limits().maxHeaderBytes) + " octets");
    }

    void readBody()
    {
        // One deadline for the whole body, not for each read: a client sending slowly cannot
        // extend it.
        m_stream.expires_after(limits().transferTimeout);
        http::async_read(m_stream, m_buffer, *m_parser, [self = shared_from_this()](beast::error_code ec, std::size_t) {
            // Reached by a chunked body, since a declared length was compared with the limit in
            // onHeader.
            if (ec == http::error::body_limit)
                return self->refuse(413, "Corps de requête trop long");
            if (ec)
                return self->close();
            self->dispatch();
        });
    }

    void dispatch()
    {
        // No deadline runs while the handler works or the request is held.
        m_stream.expires_never();
        // Bytes already received of a next request stay in m_buffer, for waitForRequest to find.
        auto message = m_parser->release();
        m_parser.reset();
        auto request = std::make_shared<HttpRequest>();
        // The parser's views point into message, which ends with this method, so the texts are
        // copied. The body is moved, as it can be large.
        request->method = std::string(message.method_string());
        request->target = std::string(message.target());
        for (const auto &field : message)
            request->headers.emplace_back(std::string(field.name_string()), std::string(field.value()));
        request->body = std::move(message.body());
        request->clientAddress = m_clientAddress;
        handle(std::move(request));
    }

    // Called for a new request and again for each held one. The worker only runs the handler; the
    // reply is posted back to the event loop, so the connection's state is changed on that loop
    // and needs no lock.
    void handle(std::shared_ptr<HttpRequest> request)
    {
        asio::post(m_server.workers, [self = shared_from_this(), request = std::move(request)]() mutable {
            HttpReply reply;
            try {
                // An exception that left a task of the thread pool would terminate the program.
                reply = self->m_server.handler(*request);
            } catch (const std::exception &e) {
                logLine(std::string("internal error: ") + e.what());
                reply = errorReply(500, "Internal error of the demo server");
            }
            asio::post(self->m_stream.get_executor(),
                       [self, request = std::move(request), reply = std::move(reply)]() mutable {
                           self->onReply(std::move(request), std::move(reply));
                       });
        });
    }

    void onReply(std::shared_ptr<HttpRequest> request, HttpReply reply)
    {
        if (!reply.retryAt)
            return send(std::move(reply));
        // Tells the handler, on its next pass, that this request was held. The handler may ask for
        // another delay, and the time is then replaced. A time already past makes the timer fire
        // at once.
        request->deferredTo = *reply.retryAt;
        m_retry.expires_at(*reply.retryAt);
        m_retry.async_wait([self = shared_from_this(), request = std::move(request)](beast::error_code ec) mutable {
            // The wait was cancelled, so the request is dropped.
            if (ec)
                return self->close();
            self->handle(std::move(request));
        });
    }

    // The same message goes to the log and to the client, and errorReply makes the connection
    // close.
    void refuse(int status, const std::string &message)
    {
        logLine(std::to_string(status) + " to " + m_clientAddress + ": " + message);
        send(errorReply(status, message));
    }

    void send(HttpReply reply)
    {
        m_response.emplace();
        m_response->version(m_version);
        m_response->result(static_cast<unsigned>(reply.status));
        // Left alone, the reason is the standard text of the status.
        if (!reply.reason.empty())
            m_response->reason(reply.reason);
        // set replaces a field of the same name, so of two equal names the last one stays, and
        // contentType below wins over a Content-Type given here.
        for (const auto &[name, value] : reply.headers)
            m_response->set(name, value);
        if (!reply.contentType.empty())
            m_response->set(http::field::content_type, reply.contentType);
        m_response->body() = std::move(reply.body);
        const bool keepAlive = m_keepAlive && !reply.closeAfter;
        m_response->keep_alive(keepAlive);
        // Needs the body in place, as it sets the Content-Length from the sizes of the pieces.
        m_response->prepare_payload();
        m_stream.expires_after(limits().transferTimeout);
        http::async_write(m_stream, *m_response,
                          [self = shared_from_this(), keepAlive](beast::error_code ec, std::size_t) {
                              // Lets go of the pieces now: a connection waiting for its next
                              // request would otherwise keep a large text in memory.
                              self->m_response.reset();
                              if (ec)
                                  return self->close();
                              if (!keepAlive)
                                  return self->lingerAndClose();
                              self->waitForRequest();
                          });
    }

    // A client still sending when the reply says "closed" would get a reset that can wipe
    // the reply before it reads it: stop sending, let it finish, then close.
    void lingerAndClose()
    {
        beast::error_code ec;
        m_stream.socket().shutdown(tcp::socket::shutdown_send, ec);
        m_buffer.clear();
        // Set once and not renewed by drain, so a client that goes on sending is cut off after two
        // seconds in all.
        m_stream.expires_after(std::chrono::seconds(2));
        drain();
    }
    void drain()
    {
        // What arrives is never committed to the buffer, so it is thrown away and the buffer does
        // not grow.
        m_stream.async_read_some(m_buffer.prepare(16 * 1024),
                                 [self = shared_from_this()](beast::error_code ec, std::size_t) {
                                     self->m_buffer.clear();
                                     if (ec)
                                         return self->close();
                                     self->drain();
                                 });
    }

    // Closing the socket makes its pending operations end with an error. Their callbacks come back
    // here, so this can run more than once; errors are ignored.
    void close()
    {
        beast::error_code ec;
        m_retry.cancel();
        m_stream.socket().close(ec);
    }

    HttpServer::Impl &m_server;
    beast::tcp_stream m_stream;
    beast::flat_buffer m_buffer;
    std::optional<http::request_parser<http::string_body>> m_parser;
    // This and m_response are members because async_write keeps only a reference: they must
    // outlast the method that starts the write.
    std::optional<http::response<http::empty_body>> m_continue;
    std::optional<http::response<PiecesBody>> m_response;
    asio::steady_timer m_retry;
    std::string m_clientAddress;
    // 11 is HTTP/1.1, the version of a refusal sent before any request could be read.
    unsigned m_version = 11;
    bool m_keepAlive = false;
};

// Takes one connection and then calls itself again. With a single accept pending at a time, the
// count cannot be passed between its check and the new connection.
void HttpServer::Impl::accept()
{
    acceptor.async_accept([this](beast::error_code ec, tcp::socket socket) {
        // The acceptor was closed or cancelled: the chain of accepts ends here.
        if (ec == asio::error::operation_aborted)
            return;
        if (ec) {
            // Out of descriptors: wait for connections to close rather than spin.
            acceptFailures.note("cannot accept a connection: " + ec.message());
            // One failure leads to one new try 100 ms later, so ten a second at most.
            acceptPause.expires_after(std::chrono::milliseconds(100));
            acceptPause.async_wait([this](beast::error_code e) {
                if (!e)
                    accept();
            });
            return;
        }
        if (connections.load() >= limits.maxConnections) {
            refusedConnections.note("connection limit of " + std::to_string(limits.maxConnections)
                                    + " reached: new connections closed");
            beast::error_code ignored;
            // Over the limit, the client gets no HTTP reply, only the closed socket.
            socket.close(ignored);
        } else {
            // start cannot be part of the constructor: shared_from_this works only once a shared
            // pointer owns the object.
            std::make_shared<Connection>(*this, std::move(socket))->start();
        }
        accept();
    });
}

HttpServer::HttpServer(HttpLimits limits, Handler handler, BodyLimit bodyLimit)
    : m_impl(std::make_unique<Impl>(limits, std::move(handler), std::move(bodyLimit)))
{
}

// stop does not wait for run to return. A thread that is in run must have left it before this
// object is destroyed.
HttpServer::~HttpServer()
{
    stop();
}

int HttpServer::bind(const std::string &address, int port)
{
    try {
        const tcp::endpoint endpoint(asio::ip::make_address(address), static_cast<unsigned short>(port));
        tcp::acceptor &acceptor = m_impl->acceptor;
        acceptor.open(endpoint.protocol());
        // Lets the server start again on its port while connections of an earlier run are still
        // fading out in the system.
        acceptor.set_option(asio::socket_base::reuse_address(true));
        acceptor.bind(endpoint);
        acceptor.listen(asio::socket_base::max_listen_connections);
        // With port 0 the system picks a free port, and this is how the caller learns which.
        return acceptor.local_endpoint().port();
    } catch (const std::exception &e) {
        throw std::runtime_error("cannot listen on " + address + ":" + std::to_string(port) + ": " + e.what());
    }
}

void HttpServer::run()
{
    // Must come before the loop runs: a loop without pending work returns at once.
    m_impl->accept();
    m_impl->io.run();
}

// May be called from another thread. Requests in progress are left where they are, not finished.
void HttpServer::stop()
{
    m_impl->io.stop();
}

} // namespace solbargo::demo
