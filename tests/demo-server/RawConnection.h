#pragma once

#include <chrono>
#include <string>
#include <string_view>

namespace solbargo::demo::test {

// A bare TCP connection to the server on loopback, for requests no HTTP client would send.
class RawConnection {
public:
    // From `from`, an address of the loopback network (127.0.0.2...), to tell clients apart.
    explicit RawConnection(int port, const char *from = nullptr);
    ~RawConnection();
    RawConnection(const RawConnection &) = delete;
    RawConnection &operator=(const RawConnection &) = delete;

    bool isOpen() const { return m_socket >= 0; }
    // False once the server has closed the connection.
    bool send(std::string_view bytes);
    // Everything the server sends until it closes the connection or `wait` passes.
    std::string readUntilClosed(std::chrono::milliseconds wait = std::chrono::seconds(30));
    // Whether the server closed the connection within `wait` (what it sent is dropped).
    bool closedWithin(std::chrono::milliseconds wait);

private:
    int m_socket = -1;
    bool m_closedByPeer = false;
};

// The status code of the first status line of a raw reply, 0 when there is none.
int statusOf(std::string_view reply);

} // namespace solbargo::demo::test
