/*
 * Passes one request on to a server on the loopback address and takes the reply apart, so that its
 * body can be altered before the reply is written out again. forwardRequest opens a Socket for
 * that single exchange, sends the request, reads up to the blank line, then reads as many body
 * bytes as the reply's Content-Length gives. That header is dropped on the way in, and
 * HttpReply::bytes writes a new one from the size the body has by then.
 */
#include "Upstream.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <stdexcept>

namespace solbargo::testing {
namespace {

class Socket {
public:
    explicit Socket(int port) : m_fd(::socket(AF_INET, SOCK_STREAM, 0))
    {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(std::uint16_t(port));
        if (::connect(m_fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0)
            throw std::runtime_error("the real server does not answer on port " + std::to_string(port));
    }
    ~Socket() { ::close(m_fd); }
    Socket(const Socket &) = delete;
    Socket &operator=(const Socket &) = delete;

    void send(const std::string &bytes)
    {
        if (!sendAll(m_fd, bytes))
            throw std::runtime_error("the real server closed the connection");
    }
    // Appends what arrives next; false at the end of the stream.
    bool receive(std::string &into)
    {
        char chunk[65536];
        const ssize_t n = ::recv(m_fd, chunk, sizeof chunk, 0);
        if (n <= 0)
            return false;
        into.append(chunk, std::size_t(n));
        return true;
    }

private:
    int m_fd;
};

// Header names may come in any case; the prefix is lower case already, so only the line's
// characters are folded. The size check keeps std::equal from reading past a short line.
bool isContentLength(const std::string &line)
{
    static const std::string name = "content-length:";
    return line.size() >= name.size() && std::equal(name.begin(), name.end(), line.begin(), [](char a, char b) {
               return a == std::tolower(static_cast<unsigned char>(b));
           });
}

} // namespace

std::string HttpReply::bytes() const
{
    std::string text = statusLine + "\r\n";
    for (const std::string &line : headerLines)
        text += line + "\r\n";
    return text + "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

HttpReply forwardRequest(int port, const RecordedRequest &request)
{
    std::string out = request.requestLine + "\r\n";
    for (const auto &[name, value] : request.headers)
        out += name + ": " + value + "\r\n";
    out += "\r\n" + request.body;

    Socket socket(port);
    socket.send(out);

    std::string in;
    std::size_t headEnd;
    // A chunk can end anywhere, even inside the separator, so the whole buffer is searched again
    // after each one. The last chunk may already hold part of the body.
    while ((headEnd = in.find("\r\n\r\n")) == std::string::npos)
        if (!socket.receive(in))
            throw std::runtime_error("the real server closed the connection inside the headers");

    HttpReply reply;
    std::size_t bodyLength = 0;
    std::size_t lineStart = 0;
    // The last header line ends at headEnd itself, where the loop stops. "Content-Length: 12" sets
    // bodyLength to 12, as std::stoul skips the space.
    for (std::size_t lineEnd; lineStart < headEnd; lineStart = lineEnd + 2) {
        lineEnd = in.find("\r\n", lineStart);
        std::string line = in.substr(lineStart, std::min(lineEnd, headEnd) - lineStart);
        if (lineStart == 0)
            reply.statusLine = std::move(line);
        else if (isContentLength(line))
            bodyLength = std::stoul(line.substr(line.find(':') + 1));
        else
            reply.headerLines.push_back(std::move(line));
        if (lineEnd >= headEnd)
            break;
    }
    // The 4 is the blank-line separator: with headEnd 50 and a length of 12, reading stops at 66
    // bytes, without waiting for the server to close.
    while (in.size() < headEnd + 4 + bodyLength)
        if (!socket.receive(in))
            throw std::runtime_error("the real server closed the connection inside the body");
    reply.body = in.substr(headEnd + 4, bodyLength);
    return reply;
}

} // namespace solbargo::testing
