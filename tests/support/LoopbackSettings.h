#pragma once

#include "common/DeploymentSettings.h"
#include "tests/support/ScriptedServer.h"

namespace solbargo::testing {

// Client settings for a test server on this loopback port, with time-outs short enough that
// a failing test ends soon.
inline DeploymentSettings loopbackSettings(int port)
{
    DeploymentSettings s;
    s.port = port;
    s.connectTimeoutMs = 2000;
    s.totalTimeoutMs = 5000;
    return s;
}

// A loopback port where nothing listens: the port of a server that has gone.
inline int closedLoopbackPort()
{
    return ScriptedServer([](const RecordedRequest &) { return Reply::json("{}"); }).port();
}

} // namespace solbargo::testing
