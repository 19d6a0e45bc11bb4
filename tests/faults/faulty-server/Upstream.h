#pragma once

#include "tests/support/ScriptedServer.h"

#include <string>
#include <vector>

namespace solbargo::testing {

// An HTTP reply taken apart, so that its body can be changed and the reply written again.
struct HttpReply {
    std::string statusLine;
    std::vector<std::string> headerLines; // without Content-Length
    std::string body;

    // The whole reply with a Content-Length that fits the body.
    std::string bytes() const;
};

// Sends the request to the real server on that loopback port over a connection of its own
// and reads the whole reply. Throws std::runtime_error when the server cannot be reached
// or the reply is broken.
HttpReply forwardRequest(int port, const RecordedRequest &request);

} // namespace solbargo::testing
