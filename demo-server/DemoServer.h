#pragma once

#include "HttpServer.h"

#include <memory>
#include <string>

namespace solbargo::demo {

class DemoMethods;
class SessionStore;

// The business server's HTTP side: DataSnap REST calls under /datasnap/rest/TServerMethods1/,
// the session cache under /datasnap/cache/, and the order banner picture at
// /images/bandeau-commande.png (no session needed).
class DemoServer {
public:
    DemoServer(DemoMethods &methods, SessionStore &sessions, HttpLimits limits, std::string orderBannerPng);
    ~DemoServer();

    // Where to bind, run and stop it.
    HttpServer &http();

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace solbargo::demo
