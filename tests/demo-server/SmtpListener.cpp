/*
 * Accepts SMTP connections on a background thread and answers just enough of the protocol for a
 * client to hand over a mail. The constructor has the port ready before it returns; the thread
 * then serves one connection at a time and appends each mail to a list guarded by the mutex, which
 * tests read through mails(). The destructor closes the listening socket to end the thread, then
 * joins it.
 */
#include "SmtpListener.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace solbargo::demo::test {
namespace {

void sendLine(int socket, const std::string &line)
{
    // MSG_NOSIGNAL keeps a client that has already left from ending the test program with SIGPIPE.
    const std::string text = line + "\r\n";
    ::send(socket, text.data(), text.size(), MSG_NOSIGNAL);
}

// Reads one CR LF line; false when the peer has gone.
bool readLine(int socket, std::string &buffer, std::string &line)
{
    // One recv may bring half a line or several. What follows the first CR LF stays in `buffer`,
    // so the same buffer must be passed for the whole connection.
    while (true) {
        const auto end = buffer.find("\r\n");
        if (end != std::string::npos) {
            line = buffer.substr(0, end);
            buffer.erase(0, end + 2);
            return true;
        }
        char chunk[4096];
        const ssize_t n = ::recv(socket, chunk, sizeof chunk, 0);
        if (n <= 0)
            return false;
        buffer.append(chunk, std::size_t(n));
    }
}

std::string between(const std::string &line, char open, char close)
{
    const auto a = line.find(open), b = line.rfind(close);
    return a == std::string::npos || b == std::string::npos || b < a ? std::string() : line.substr(a + 1, b - a - 1);
}

} // namespace

SmtpListener::SmtpListener()
{
    m_listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    // Binding to port 0 lets the system choose a free one, which getsockname then reports.
    if (::bind(m_listener, reinterpret_cast<sockaddr *>(&address), length) != 0 || ::listen(m_listener, 4) != 0
        || ::getsockname(m_listener, reinterpret_cast<sockaddr *>(&address), &length) != 0)
        throw std::runtime_error("cannot listen for SMTP");
    m_port = ntohs(address.sin_port);
    m_thread = std::thread([this] {
        while (true) {
            const int socket = ::accept(m_listener, nullptr, nullptr);
            // Shutting down the listener makes the waiting accept fail, which is how the thread
            // ends.
            if (socket < 0)
                return;
            serve(socket);
            ::close(socket);
        }
    });
}

SmtpListener::~SmtpListener()
{
    ::shutdown(m_listener, SHUT_RDWR);
    ::close(m_listener);
    m_thread.join();
}

std::vector<SmtpListener::Mail> SmtpListener::mails() const
{
    // Returns a copy, since the thread may append while the caller is reading.
    std::lock_guard lock(m_mutex);
    return m_mails;
}

void SmtpListener::serve(int socket)
{
    std::string buffer, line;
    Mail mail;
    sendLine(socket, "220 localhost test SMTP");
    while (readLine(socket, buffer, line)) {
        const std::string verb = line.substr(0, 4);
        if (verb == "EHLO" || verb == "HELO") {
            sendLine(socket, "250 localhost");
        } else if (verb == "MAIL") {
            mail.from = between(line, '<', '>');
            sendLine(socket, "250 OK");
        } else if (verb == "RCPT") {
            mail.to = between(line, '<', '>');
            sendLine(socket, "250 OK");
        } else if (verb == "DATA") {
            sendLine(socket, "354 go on");
            // A lone dot ends the data. A line that starts with two dots loses one, as the sender
            // doubles a leading dot: "..x" is recorded as ".x".
            while (readLine(socket, buffer, line) && line != ".")
                mail.data += (line.starts_with("..") ? line.substr(1) : line) + "\r\n";
            {
                // Stored before the reply below, so a client that has seen "250 queued" can count
                // on finding the mail in mails().
                std::lock_guard lock(m_mutex);
                m_mails.push_back(mail);
            }
            sendLine(socket, "250 queued");
        } else if (verb == "QUIT") {
            sendLine(socket, "221 bye");
            return;
        } else {
            // Commands without a branch of their own are accepted and have no effect.
            sendLine(socket, "250 OK");
        }
    }
}

} // namespace solbargo::demo::test
