#include "PeakMemory.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <stdexcept>

namespace solbargo::bench {
namespace {

constexpr std::string_view kWorkFlag = "--measured-work=";
// Runs a program from the fresh process: see peakMemoryOfProgram.
constexpr std::string_view kRunProgram = "run-program";

// A line of /proc/self/status in KiB: VmRSS now, VmHWM the peak since this program started.
std::size_t statusKb(std::string_view field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.compare(0, field.size(), field) == 0 && line.size() > field.size() && line[field.size()] == ':')
            return std::stoul(line.substr(field.size() + 1));
    return 0;
}

// Starts the program with its standard output going to `output` (or /dev/null when -1).
pid_t start(const std::vector<std::string> &argv, int output)
{
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        const int to = output >= 0 ? output : ::open("/dev/null", O_WRONLY);
        ::dup2(to, STDOUT_FILENO);
        std::vector<char *> args;
        for (const std::string &a : argv)
            args.push_back(const_cast<char *>(a.c_str()));
        args.push_back(nullptr);
        ::execv(args[0], args.data());
        ::_exit(127);
    }
    if (child < 0)
        throw std::runtime_error("fork failed");
    return child;
}

// Waits for the child: its peak resident size in KiB as the kernel counts it, and how it
// ended when not with 0.
std::pair<std::size_t, std::string> reap(pid_t child)
{
    int status = 0;
    rusage usage{};
    if (::wait4(child, &status, 0, &usage) != child)
        throw std::runtime_error("wait4 failed");
    std::string end;
    if (WIFSIGNALED(status))
        end = "killed by signal " + std::to_string(WTERMSIG(status));
    else if (WEXITSTATUS(status) != 0)
        end = "exit code " + std::to_string(WEXITSTATUS(status));
    return {std::size_t(usage.ru_maxrss), end};
}

// The kernel's peak of a program counts the image of the process that started it (it is
// carried over exec): a small fresh process starts it, and says how much that was.
std::string runProgram(const std::vector<std::string> &argv)
{
    const std::size_t inherited = statusKb("VmRSS");
    const auto [peakKb, end] = reap(start(argv, -1));
    return std::to_string(peakKb) + " " + std::to_string(inherited) + " " + (end.empty() ? "exit code 0" : end);
}

} // namespace

PeakMemory peakMemoryOf(const std::string &work, const std::vector<std::string> &args)
{
    int channel[2];
    if (::pipe(channel) != 0)
        throw std::runtime_error("pipe failed");
    std::vector<std::string> argv = {"/proc/self/exe", std::string(kWorkFlag) + work};
    argv.insert(argv.end(), args.begin(), args.end());
    const pid_t child = start(argv, channel[1]);
    ::close(channel[1]);
    std::string message;
    char buffer[4096];
    for (ssize_t n; (n = ::read(channel[0], buffer, sizeof buffer)) > 0;)
        message.append(buffer, std::size_t(n));
    ::close(channel[0]);
    const std::string end = reap(child).second;
    std::size_t baselineKb = 0, peakKb = 0;
    int used = 0;
    if (!end.empty() || std::sscanf(message.c_str(), "%zu %zu %n", &baselineKb, &peakKb, &used) < 2)
        return {0, "child " + (end.empty() ? "said nothing" : end)};
    return {(peakKb > baselineKb ? peakKb - baselineKb : 0) * 1024, message.substr(std::size_t(used))};
}

std::optional<int> runMeasuredWork(int argc, char **argv, const std::map<std::string, MeasuredWork> &works)
{
    if (argc < 2 || std::string_view(argv[1]).substr(0, kWorkFlag.size()) != kWorkFlag)
        return std::nullopt;
    const std::string name(std::string_view(argv[1]).substr(kWorkFlag.size()));
    const std::vector<std::string> args(argv + 2, argv + argc);
    if (name == kRunProgram) {
        std::cout << "0 0 " << runProgram(args) << std::flush; // no growth of its own to tell
        return 0;
    }
    const auto work = works.find(name);
    if (work == works.end())
        return 2;
    const std::size_t baseline = statusKb("VmRSS");
    std::string outcome;
    try {
        outcome = work->second(args);
    } catch (const std::exception &e) {
        outcome = std::string("threw: ") + e.what();
    }
    std::cout << baseline << ' ' << statusKb("VmHWM") << ' ' << outcome << std::flush;
    return 0;
}

PeakMemory peakMemoryOfProgram(const std::vector<std::string> &argv)
{
    // The fresh process's answer: "<peak> <inherited> <outcome>", read as a measured work's.
    const PeakMemory run = peakMemoryOf(std::string(kRunProgram), argv);
    std::size_t peakKb = 0, inheritedKb = 0;
    int used = 0;
    if (std::sscanf(run.outcome.c_str(), "%zu %zu %n", &peakKb, &inheritedKb, &used) < 2)
        return {0, run.outcome};
    return {peakKb * 1024, run.outcome.substr(std::size_t(used)) + ", counting " + std::to_string(inheritedKb / 1024)
                               + " MB of the process that started it"};
}

} // namespace solbargo::bench
