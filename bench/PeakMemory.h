#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace solbargo::bench {

struct PeakMemory {
    std::size_t growthBytes = 0; // peak resident memory above what the process held before the work
    std::string outcome; // what the work said, or how the process ended
};

// Work measured in a process of its own: it gets the arguments given to peakMemoryOf and
// returns a short description of its outcome.
using MeasuredWork = std::function<std::string(const std::vector<std::string> &args)>;

// Runs this benchmark program again, fresh (nothing freed earlier can hide a rise), to do
// the work of that name, and measures how far its resident memory rose while it ran.
PeakMemory peakMemoryOf(const std::string &work, const std::vector<std::string> &args = {});

// Called first in main: when this process was started by peakMemoryOf, does the work among
// `works` and gives the exit code; otherwise nothing.
std::optional<int> runMeasuredWork(int argc, char **argv, const std::map<std::string, MeasuredWork> &works);

// Runs a program with its standard output discarded; growthBytes is its whole peak, which
// also counts the small process that started it (the outcome says how much).
PeakMemory peakMemoryOfProgram(const std::vector<std::string> &argv);

} // namespace solbargo::bench
