#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace solbargo::demo {

using SteadyClock = std::chrono::steady_clock;

// One request, read whole, as the client sent it.
struct HttpRequest {
    std::string method; // "GET"
    std::string target; // the raw request target, path and query, not decoded
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
    std::string clientAddress; // "127.0.0.1"
    // Set when the handler asked to see the request again at a later time, and this is that time.
    std::optional<SteadyClock::time_point> deferredTo;

    // The values of every field of that name (letter case ignored), joined with ", " as
    // repeated fields mean; empty when there is none.
    std::string header(std::string_view name) const;
};

// A reply. Its body is a list of pieces that go out one after the other, so that a large
// text kept elsewhere (a cached reply) is sent without being copied.
struct HttpReply {
    int status = 200;
    std::string reason; // empty: the standard text of the status
    std::string contentType;
    std::vector<std::pair<std::string, std::string>> headers;
    std::vector<std::shared_ptr<const std::string>> body;
    bool closeAfter = false;
    // When set, nothing is sent yet: the same request goes back to the handler at that time,
    // and no worker thread waits meanwhile.
    std::optional<SteadyClock::time_point> retryAt;

    void append(std::string text) { body.push_back(std::make_shared<const std::string>(std::move(text))); }
    void append(std::shared_ptr<const std::string> shared) { body.push_back(std::move(shared)); }
};

} // namespace solbargo::demo
