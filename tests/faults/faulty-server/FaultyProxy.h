#pragma once

#include "ReplyFaults.h"
#include "tests/support/ScriptedServer.h"

#include <map>
#include <mutex>
#include <string>

namespace solbargo::testing {

// Passes every request on to the real server and damages the answers of the remote
// methods it was told to, until told otherwise.
class FaultyProxy {
public:
    explicit FaultyProxy(int upstreamPort) : m_upstreamPort(upstreamPort) { }

    void setFault(const std::string &method, Fault fault);
    void clearFaults();

    Reply handle(const RecordedRequest &request);

private:
    Reply forward(const RecordedRequest &request, Fault fault);

    int m_upstreamPort;
    std::mutex m_mutex;
    std::map<std::string, Fault> m_faults;
};

// The remote method a request target names: "/datasnap/rest/TServerMethods1/<method>/...",
// with the quoting and the prefixes of the update forms left on; "" for any other target.
std::string remoteMethodOf(const std::string &target);

} // namespace solbargo::testing
