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

std::size_t residentKb()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stoul(line.substr(6));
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

// Waits for the child; its peak resident size in KiB, and how it ended when not with 0.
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
    const auto [peakKb, end] = reap(child);
    const std::size_t space = message.find(' ');
    if (!end.empty() || space == std::string::npos)
        return {0, "child " + (end.empty() ? "said nothing" : end)};
    const std::size_t baselineKb = std::stoul(message.substr(0, space));
    return {(peakKb > baselineKb ? peakKb - baselineKb : 0) * 1024, message.substr(space + 1)};
}

std::optional<int> runMeasuredWork(int argc, char **argv, const std::map<std::string, MeasuredWork> &works)
{
    if (argc < 2 || std::string_view(argv[1]).substr(0, kWorkFlag.size()) != kWorkFlag)
        return std::nullopt;
    const auto work = works.find(std::string(std::string_view(argv[1]).substr(kWorkFlag.size())));
    if (work == works.end())
        return 2;
    const std::size_t baseline = residentKb();
    std::string outcome;
    try {
        outcome = work->second(std::vector<std::string>(argv + 2, argv + argc));
    } catch (const std::exception &e) {
        outcome = std::string("threw: ") + e.what();
    }
    std::cout << baseline << ' ' << outcome << std::flush;
    return 0;
}

PeakMemory peakMemoryOfProgram(const std::vector<std::string> &argv)
{
    const auto [peakKb, end] = reap(start(argv, -1));
    return {peakKb * 1024, end.empty() ? "exit code 0" : end};
}

} // namespace solbargo::bench
