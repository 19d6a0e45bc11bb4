#pragma once

#include <string_view>

namespace solbargo::demo {

// Writes one time-stamped line to the standard error, whole, whatever the thread. Callers
// never pass a password, a mail body or a session id.
void logLine(std::string_view text);

} // namespace solbargo::demo
