#pragma once

#include "common/DeploymentSettings.h"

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

} // namespace solbargo::testing
