#pragma once

#include "server/proxy/TServerMethods1Client.h"
#include "server/wire/RestErrors.h"

#include <exception>
#include <memory>
#include <optional>

namespace solbargo {

// What a remote call made on a pool thread brought back: its result, the server's error,
// or any other failure. Made there and handed whole to the user-interface thread.
template <typename Result> struct RemoteOutcome {
    Result result{};
    std::optional<TDSRestProtocolException> serverError;
    std::exception_ptr failure;
};

// Runs a remote call and keeps whatever it gives or throws. Never throws.
template <typename Call> auto captureOutcome(Call &&call) -> RemoteOutcome<decltype(call())>
{
    RemoteOutcome<decltype(call())> outcome;
    try {
        outcome.result = call();
    } catch (const TDSRestProtocolException &error) {
        outcome.serverError = error;
    } catch (...) {
        outcome.failure = std::current_exception();
    }
    return outcome;
}

using DataSetsOutcome = RemoteOutcome<std::shared_ptr<const TFDJSONDataSets>>;

} // namespace solbargo
