/*
 * Runs a small HTTP server for tests on real sockets. One thread opens and closes the listener and
 * accepts connections; each connection gets a worker thread that reads a request, records it, asks
 * the handler for a reply and carries that reply out, then waits for the next request. The threads
 * are steered by atomic flags which they look at between short polls, and the mutex guards the
 * recorded requests and the list of open sockets. Destruction stops the accept thread first and
 * the workers after it.
 */
#include "ScriptedServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace solbargo::testing {
namespace {

std::string lower(std::string s)
{
    // The unsigned char parameter matters: std::tolower is undefined for negative values, which a
    // plain char can hold.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

} // namespace

bool sendAll(int socket, std::string_view bytes)
{
    while (!bytes.empty()) {
        // send may take only part of the bytes, hence the loop. MSG_NOSIGNAL turns a write to a
        // closed connection into an error return; without it SIGPIPE would end the test program.
        const ssize_t n = ::send(socket, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (n <= 0)
            return false;
        bytes.remove_prefix(std::size_t(n));
    }
    return true;
}

std::string RecordedRequest::target() const
{
    // The target is what lies between the first and the last space: in "GET /a HTTP/1.1" these are
    // at 3 and 6, which leaves the two characters "/a". Spaces inside the target survive.
    const auto first = requestLine.find(' ');
    const auto last = requestLine.rfind(' ');
    return requestLine.substr(first + 1, last - first - 1);
}

std::string RecordedRequest::header(const std::string &name) const
{
    for (const auto &[key, value] : headers)
        if (lower(key) == lower(name))
            return value;
    return {};
}

bool RecordedRequest::hasHeader(const std::string &name) const
{
    for (const auto &[key, value] : headers)
        if (lower(key) == lower(name))
            return true;
    return false;
}

Reply Reply::http(int status, const std::string &reason, const std::string &body,
                  const std::vector<std::string> &headers)
{
    std::string text = "HTTP/1.1 " + std::to_string(status) + " " + reason + "\r\n";
    for (const std::string &h : headers)
        text += h + "\r\n";
    // The connection stays open after a reply, so the client needs this length to know where the
    // body ends.
    text += "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
    return Reply{Kind::Send, text, {}};
}

Reply Reply::json(const std::string &body, const std::string &pragma)
{
    std::vector<std::string> headers = {"Content-Type: application/json; charset=utf-8"};
    if (!pragma.empty())
        headers.push_back("Pragma: " + pragma);
    return http(200, "OK", body, headers);
}

ScriptedServer::ScriptedServer(Handler handler) : m_handler(std::move(handler))
{
    // Done before the thread starts, so that port() is valid once the constructor returns and a
    // failure to listen reaches the caller as an exception.
    listen();
    m_acceptThread = std::thread([this] { acceptLoop(); });
}

void ScriptedServer::listen()
{
    m_listener = ::socket(AF_INET, SOCK_STREAM, 0);
    // Lets the same port be bound again while earlier connections on it still linger in TIME_WAIT.
    int yes = 1;
    ::setsockopt(m_listener, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Zero on the first call, which makes the system pick a free port. The number read back below
    // is kept, so later calls reopen that same port.
    address.sin_port = htons(std::uint16_t(m_port));
    if (::bind(m_listener, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0
        || ::listen(m_listener, 64) != 0)
        throw std::runtime_error("ScriptedServer: cannot listen on loopback");
    socklen_t length = sizeof address;
    ::getsockname(m_listener, reinterpret_cast<sockaddr *>(&address), &length);
    m_port = ntohs(address.sin_port);
    m_listening = true;
}

void ScriptedServer::dropConnections()
{
    // The sockets are only shut down here. That wakes the workers waiting on them, and each worker
    // closes its own descriptor.
    std::lock_guard lock(m_mutex);
    for (int s : m_openSockets)
        ::shutdown(s, SHUT_RDWR);
}

void ScriptedServer::setRefusing(bool refusing)
{
    m_refusing = refusing;
    // The accept thread does the actual change; this waits until it has. Connections are dropped
    // only after the listener has closed, so a client that reconnects at once is refused.
    while (m_listening == refusing)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    if (refusing)
        dropConnections();
}

ScriptedServer::~ScriptedServer()
{
    // The order matters: once the accept thread has joined, no worker or socket can be added, so
    // the calls below reach them all. A handler still running must return, or joining its worker
    // blocks.
    m_stopping = true;
    m_acceptThread.join();
    if (m_listening)
        ::close(m_listener);
    dropConnections();
    for (std::thread &t : m_workers)
        t.join();
}

std::vector<RecordedRequest> ScriptedServer::requests() const
{
    std::lock_guard lock(m_mutex);
    return m_requests;
}

RecordedRequest ScriptedServer::lastRequest() const
{
    std::lock_guard lock(m_mutex);
    return m_requests.empty() ? RecordedRequest{} : m_requests.back();
}

void ScriptedServer::acceptLoop()
{
    while (!m_stopping) {
        if (m_refusing && m_listening) {
            ::close(m_listener);
            m_listening = false;
        } else if (!m_refusing && !m_listening) {
            listen();
        }
        if (!m_listening) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            continue;
        }
        pollfd p{m_listener, POLLIN, 0};
        // The 50 ms limit bounds how long a request to stop or refuse goes unnoticed.
        if (::poll(&p, 1, 50) <= 0)
            continue;
        const int s = ::accept(m_listener, nullptr, nullptr);
        if (s < 0)
            continue;
        const int number = ++m_connections;
        std::lock_guard lock(m_mutex);
        // Listed before its worker starts, so the worker's removal at the end finds it.
        m_openSockets.push_back(s);
        m_workers.emplace_back([this, s, number] { serve(s, number); });
    }
}

void ScriptedServer::serve(int socket, int connectionNumber)
{
    // Bytes received beyond the current request stay here and begin the next one.
    std::string buffer;
    char chunk[65536];
    // Waits for more bytes and appends them; false when the peer has closed, the socket fails or
    // the server is stopping.
    auto readMore = [&]() -> bool {
        while (!m_stopping) {
            pollfd p{socket, POLLIN, 0};
            const int ready = ::poll(&p, 1, 50);
            if (ready == 0)
                continue;
            const ssize_t n = ready > 0 ? ::recv(socket, chunk, sizeof chunk, 0) : -1;
            if (n <= 0)
                return false;
            buffer.append(chunk, std::size_t(n));
            return true;
        }
        return false;
    };
    for (;;) {
        std::size_t headerEnd;
        while ((headerEnd = buffer.find("\r\n\r\n")) == std::string::npos)
            if (!readMore())
                goto done;
        RecordedRequest request;
        request.connection = connectionNumber;
        {
            const std::string head = buffer.substr(0, headerEnd);
            std::size_t lineEnd = head.find("\r\n");
            request.requestLine = head.substr(0, lineEnd);
            while (lineEnd != std::string::npos) {
                const std::size_t start = lineEnd + 2;
                lineEnd = head.find("\r\n", start);
                const std::string line =
                    head.substr(start, lineEnd == std::string::npos ? std::string::npos : lineEnd - start);
                const std::size_t colon = line.find(':');
                if (colon == std::string::npos)
                    continue;
                std::size_t valueStart = colon + 1;
                while (valueStart < line.size() && line[valueStart] == ' ')
                    ++valueStart;
                request.headers.emplace_back(line.substr(0, colon), line.substr(valueStart));
            }
        }
        const std::string length = request.header("Content-Length");
        const std::size_t bodyLength = length.empty() ? 0 : std::stoul(length);
        // With the header end at 40 and a length of 5, this waits for 49 bytes and the body starts
        // at 44. A request without Content-Length has an empty body.
        while (buffer.size() < headerEnd + 4 + bodyLength)
            if (!readMore())
                goto done;
        request.body = buffer.substr(headerEnd + 4, bodyLength);
        buffer.erase(0, headerEnd + 4 + bodyLength);
        {
            // Recorded before the handler runs, so a request that gets no answer is still listed.
            // The lock is released first: the handler may call requests(), but handlers of several
            // connections can run at the same time and must guard what they share.
            std::lock_guard lock(m_mutex);
            m_requests.push_back(request);
        }
        const Reply reply = m_handler(request);
        switch (reply.kind) {
        case Reply::Kind::Send:
            if (!sendAll(socket, reply.bytes))
                goto done;
            break;
        case Reply::Kind::SendSlowly:
            for (const char c : reply.bytes) {
                if (m_stopping || !sendAll(socket, std::string_view(&c, 1)))
                    goto done;
                std::this_thread::sleep_for(reply.pause);
            }
            break;
        case Reply::Kind::CloseWithoutReply: goto done;
        case Reply::Kind::SendPartThenClose:
            // Half of the raw bytes, rounded down: 101 become 50.
            sendAll(socket, std::string_view(reply.bytes).substr(0, reply.bytes.size() / 2));
            goto done;
        case Reply::Kind::NeverAnswer:
            // Keeps reading, and ignoring, what arrives, so that the worker notices when the
            // client closes.
            while (!m_stopping && readMore()) { }
            goto done;
        }
    }
done : {
    // Off the list before the number can be reused by another socket.
    std::lock_guard lock(m_mutex);
    m_openSockets.erase(std::remove(m_openSockets.begin(), m_openSockets.end(), socket), m_openSockets.end());
}
    ::shutdown(socket, SHUT_RDWR);
    ::close(socket);
}

} // namespace solbargo::testing
