/*
 * Makes the proxy under a mutex, so threads racing for the first read get the same one.
 * InstanceOwner is read at that moment; changing it later does not reach the existing proxy.
 */
#include "server/proxy/TClientModule2.h"

#include "common/DeploymentSettings.h"

namespace solbargo {

TClientModule2::TClientModule2(const DeploymentSettings &settings) : DSRestConnection1(settings)
{
}

// The proxy is declared after the connection it refers to, so it is destroyed first.
TClientModule2::~TClientModule2() = default;

TServerMethods1Client *TClientModule2::ServerMethods1Client()
{
    std::lock_guard lock(m_proxyMutex);
    if (!FServerMethods1Client)
        FServerMethods1Client = std::make_unique<TServerMethods1Client>(DSRestConnection1, FInstanceOwner);
    return FServerMethods1Client.get();
}

} // namespace solbargo
