#pragma once

#include <memory>
#include <string>

namespace solbargo::demo {

class DemoMethods;
class SessionStore;

// The HTTP side: DataSnap REST calls under /datasnap/rest/TServerMethods1/ and the session
// cache under /datasnap/cache/, on a pool of worker threads with keep-alive connections.
class DemoServer {
public:
    DemoServer(DemoMethods &methods, SessionStore &sessions, int threads);
    ~DemoServer();

    // Binds the address; port 0 takes a free one. Returns the bound port; throws when the
    // address cannot be bound.
    int bind(const std::string &address, int port);
    // Serves until stop().
    void run();
    void stop();

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace solbargo::demo
