#pragma once

#include <optional>

namespace solbargo {

// Answers --help and --version on the terminal, before anything opens a display. Returns
// the exit code when it answered, nothing when the window is to start. Other arguments are
// left to Qt (-platform, -style...) as before.
std::optional<int> answerOnTerminal(int argc, char *argv[]);

} // namespace solbargo
