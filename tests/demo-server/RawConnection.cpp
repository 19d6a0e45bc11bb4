/*
 * Holds one blocking TCP socket for a test's whole exchange with the server. The constructor
 * reports no error: a failed step leaves the socket at -1, after which sending returns false and
 * reading returns an empty string. Reading sets a flag once the peer has gone, and closedWithin is
 * a read whose text is dropped.
 */
#include "RawConnection.h"

#include "tests/support/ScriptedServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <charconv>

namespace solbargo::demo::test {

RawConnection::RawConnection(int port, const char *from)
{
    m_socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (from && m_socket >= 0) {
        // The port stays 0, so the system picks a free one and only the source address is fixed.
        sockaddr_in local{};
        local.sin_family = AF_INET;
        ::inet_pton(AF_INET, from, &local.sin_addr);
        if (::bind(m_socket, reinterpret_cast<const sockaddr *>(&local), sizeof local) != 0) {
            ::close(m_socket);
            m_socket = -1;
            return;
        }
    }
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (m_socket >= 0 && ::connect(m_socket, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0) {
        ::close(m_socket);
        m_socket = -1;
    }
}

RawConnection::~RawConnection()
{
    if (m_socket >= 0)
        ::close(m_socket);
}

bool RawConnection::send(std::string_view bytes)
{
    return m_socket >= 0 && testing::sendAll(m_socket, bytes);
}

std::string RawConnection::readUntilClosed(std::chrono::milliseconds wait)
{
    std::string received;
    const auto deadline = std::chrono::steady_clock::now() + wait;
    while (m_socket >= 0 && !m_closedByPeer) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            break;
        pollfd p{m_socket, POLLIN, 0};
        // A timeout or a poll error ends the read without marking the connection closed.
        if (::poll(&p, 1, int(left.count())) <= 0)
            break;
        char buffer[65536];
        const ssize_t n = ::recv(m_socket, buffer, sizeof buffer, 0);
        // Zero is an orderly close and a negative result an error such as a reset; both count as
        // closed, for later calls too.
        if (n <= 0)
            m_closedByPeer = true;
        else
            received.append(buffer, std::size_t(n));
    }
    return received;
}

bool RawConnection::closedWithin(std::chrono::milliseconds wait)
{
    readUntilClosed(wait);
    return m_closedByPeer;
}

int statusOf(std::string_view reply)
{
    // "HTTP/1.1 200" is 12 characters, with the code at offsets 9 to 11.
    if (!reply.starts_with("HTTP/1.") || reply.size() < 12)
        return 0;
    int status = 0;
    std::from_chars(reply.data() + 9, reply.data() + 12, status);
    return status;
}

} // namespace solbargo::demo::test
