#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace solbargo::testing {

// One request as it arrived on the socket.
struct RecordedRequest {
    std::string requestLine; // "GET /datasnap/... HTTP/1.1"
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
    int connection = 0; // which accepted connection carried it, from 1

    std::string method() const { return requestLine.substr(0, requestLine.find(' ')); }
    std::string target() const;
    // Value of the first header of that name (any letter case), or "" when absent.
    std::string header(const std::string &name) const;
    bool hasHeader(const std::string &name) const;
};

// What the server does with one request.
struct Reply {
    enum class Kind { Send, SendSlowly, CloseWithoutReply, NeverAnswer, SendPartThenClose };
    Kind kind = Kind::Send;
    std::string bytes; // the whole raw HTTP response
    std::chrono::milliseconds pause{0}; // between bytes for SendSlowly

    // A complete response with Content-Length and the given extra header lines.
    static Reply http(int status, const std::string &reason, const std::string &body,
                      const std::vector<std::string> &headers = {"Content-Type: application/json; charset=utf-8"});
    static Reply json(const std::string &body, const std::string &pragma = {});
};

// Writes all the bytes to the socket; false once the peer has gone.
bool sendAll(int socket, std::string_view bytes);

// A real HTTP/1.1 server on 127.0.0.1 and a free port, answering from a script and
// recording every request byte for byte. Connections are kept alive.
class ScriptedServer {
public:
    using Handler = std::function<Reply(const RecordedRequest &)>;

    explicit ScriptedServer(Handler handler);
    ~ScriptedServer();

    int port() const { return m_port; }
    std::vector<RecordedRequest> requests() const;
    RecordedRequest lastRequest() const;
    int connectionsAccepted() const { return m_connections.load(); }

    // Closes every open connection, as a server that goes away does.
    void dropConnections();
    // While refusing, the port has no listener (connections are refused) and the open
    // connections are dropped; afterwards the same port listens again. Returns once done.
    void setRefusing(bool refusing);

private:
    void acceptLoop();
    void serve(int socket, int connectionNumber);
    void listen();

    Handler m_handler;
    int m_listener = -1;
    int m_port = 0;
    std::atomic<bool> m_stopping{false};
    std::atomic<int> m_connections{0};
    // The listener is opened and closed by the accept thread only, as these ask.
    std::atomic<bool> m_refusing{false};
    std::atomic<bool> m_listening{false};
    mutable std::mutex m_mutex;
    std::vector<RecordedRequest> m_requests;
    std::vector<int> m_openSockets;
    std::thread m_acceptThread;
    std::vector<std::thread> m_workers;
};

} // namespace solbargo::testing
