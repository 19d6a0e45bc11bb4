#pragma once

#include "server/proxy/TServerMethods1Client.h"
#include "server/wire/TDSRestConnection.h"

#include <memory>
#include <mutex>

namespace solbargo {

struct DeploymentSettings;

// The data module: the one connection to the business server and the proxy of its remote
// methods, made on first use.
class TClientModule2 {
public:
    explicit TClientModule2(const DeploymentSettings &settings);
    ~TClientModule2();

    TDSRestConnection DSRestConnection1;

    bool InstanceOwner() const { return FInstanceOwner; }
    void SetInstanceOwner(bool value) { FInstanceOwner = value; }

    // The proxy, made with DSRestConnection1 and InstanceOwner on the first read; later
    // reads return the same proxy.
    TServerMethods1Client *ServerMethods1Client();

private:
    bool FInstanceOwner = true;
    std::mutex m_proxyMutex;
    std::unique_ptr<TServerMethods1Client> FServerMethods1Client;
};

} // namespace solbargo
