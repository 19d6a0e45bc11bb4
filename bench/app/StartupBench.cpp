// From exec to a mapped window, and the resident memory once the window is idle: the
// application against a bare Qt Widgets window of the same size, measured in the same run on
// a virtual X server of the benchmark's own. The moment of mapping is the X server's MapNotify
// for a new top-level window.
//
// Measured twice: on the display alone, and with a D-Bus session bus as a desktop session has.
// Without a bus, Qt's accessibility tries to start one (a process that fails) at a window's
// first accessibility event: the application meets it at its first label, before its window
// is mapped; the bare window only after its map.
#include <benchmark/benchmark.h>

#include <QProcess>
#include <QTemporaryDir>

#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// How long a window is left alone before its memory is read.
constexpr auto IdleWait = 1500ms;

class VirtualDisplay {
public:
    VirtualDisplay()
    {
        for (int number = 90; number < 140 && !m_connection; ++number) {
            if (std::filesystem::exists("/tmp/.X11-unix/X" + std::to_string(number)))
                continue;
            m_name = ":" + std::to_string(number);
            m_server.start(QStringLiteral("Xvfb"),
                           {QString::fromStdString(m_name), QStringLiteral("-screen"), QStringLiteral("0"),
                            QStringLiteral("1024x768x24"), QStringLiteral("-nolisten"), QStringLiteral("tcp")});
            if (!m_server.waitForStarted(5000))
                throw std::runtime_error("Xvfb does not start");
            for (int tries = 0; tries < 100 && !m_connection; ++tries) {
                std::this_thread::sleep_for(50ms);
                if (m_server.state() != QProcess::Running)
                    break;
                xcb_connection_t *c = xcb_connect(m_name.c_str(), nullptr);
                if (xcb_connection_has_error(c))
                    xcb_disconnect(c);
                else
                    m_connection = c;
            }
            if (!m_connection) {
                m_server.kill();
                m_server.waitForFinished();
            }
        }
        if (!m_connection)
            throw std::runtime_error("no virtual X display could be started");
        m_root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(m_connection, m_root, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(m_connection);
    }
    ~VirtualDisplay()
    {
        xcb_disconnect(m_connection);
        m_server.terminate();
        m_server.waitForFinished();
    }

    const std::string &name() const { return m_name; }

    // Forgets the events so far.
    void drain()
    {
        while (xcb_generic_event_t *event = xcb_poll_for_event(m_connection))
            free(event);
    }

    // Waits for a top-level window to be mapped; false after the limit.
    bool waitForMap(Clock::time_point limit)
    {
        while (Clock::now() < limit) {
            xcb_generic_event_t *event = xcb_poll_for_event(m_connection);
            if (!event) {
                std::this_thread::sleep_for(200us);
                continue;
            }
            const bool mapped = (event->response_type & 0x7f) == XCB_MAP_NOTIFY
                                && !reinterpret_cast<xcb_map_notify_event_t *>(event)->override_redirect;
            free(event);
            if (mapped)
                return true;
        }
        return false;
    }

private:
    QProcess m_server;
    std::string m_name;
    xcb_connection_t *m_connection = nullptr;
    xcb_window_t m_root = 0;
};

// A session bus of the benchmark's own, for as long as the benchmark runs.
class SessionBus {
public:
    SessionBus()
    {
        m_daemon.setStandardErrorFile(QProcess::nullDevice());
        m_daemon.start(QStringLiteral("dbus-daemon"),
                       {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address")});
        if (!m_daemon.waitForStarted(5000))
            throw std::runtime_error("dbus-daemon does not start");
        while (!m_daemon.canReadLine() && m_daemon.waitForReadyRead(5000)) { }
        m_address = QString::fromUtf8(m_daemon.readLine()).trimmed();
        if (m_address.isEmpty())
            throw std::runtime_error("dbus-daemon gives no address");
    }
    ~SessionBus()
    {
        m_daemon.terminate();
        m_daemon.waitForFinished();
    }

    const QString &address() const { return m_address; }

private:
    QProcess m_daemon;
    QString m_address;
};

double residentMegabytes(qint64 pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stod(line.substr(6)) / 1024.0;
    }
    return 0;
}

VirtualDisplay &display()
{
    static VirtualDisplay made;
    return made;
}

struct Start {
    double milliseconds = 0;
    double residentMegabytes = 0;
};

// Starts the program, waits for its window to be mapped, and stops it; the resident memory is
// read only when asked, after the window has been left alone.
std::optional<Start> startOnce(const char *program, const QProcessEnvironment &environment, bool readMemory)
{
    VirtualDisplay &x = display();
    QProcess process;
    process.setProcessEnvironment(environment);
    x.drain();
    const Clock::time_point start = Clock::now();
    process.start(QString::fromUtf8(program), {});
    if (!process.waitForStarted(10'000) || !x.waitForMap(start + 30s))
        return std::nullopt;
    Start measured{std::chrono::duration<double, std::milli>(Clock::now() - start).count()};
    // Whatever the program does after its first paint is left to finish before it is stopped.
    std::this_thread::sleep_for(readMemory ? IdleWait : 300ms);
    if (readMemory)
        measured.residentMegabytes = residentMegabytes(process.processId());
    process.terminate();
    process.waitForFinished(10'000);
    return measured;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// Each round starts the bare window, then the application: both see the machine as it is at
// that moment, and a round's ratio is not swayed by what the machine did a minute before.
// The time reported is the application's; the counters give both medians and the median of
// the rounds' ratios.
void measureStartUp(benchmark::State &state, const SessionBus *bus)
{
    QTemporaryDir home; // no remembered login, no saved basket of the person running this
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), QString::fromStdString(display().name()));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.insert(QStringLiteral("HOME"), home.path());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.path() + QStringLiteral("/.config"));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home.path() + QStringLiteral("/.local/share"));
    if (bus)
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), bus->address());
    else
        environment.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
    std::vector<double> bare, application, ratios;
    for (auto _ : state) {
        const bool first = bare.empty();
        const std::optional<Start> bareStart = startOnce(SOLBARGO_BARE_WINDOW, environment, first);
        const std::optional<Start> applicationStart = startOnce(SOLBARGO_APP, environment, first);
        if (!bareStart || !applicationStart) {
            state.SkipWithError("a window was never mapped");
            return;
        }
        state.SetIterationTime(applicationStart->milliseconds / 1000);
        if (first) {
            state.counters["bare_idle_rss_MB"] = bareStart->residentMegabytes;
            state.counters["idle_rss_MB"] = applicationStart->residentMegabytes;
        }
        bare.push_back(bareStart->milliseconds);
        application.push_back(applicationStart->milliseconds);
        ratios.push_back(applicationStart->milliseconds / bareStart->milliseconds);
    }
    state.counters["bare_median_ms"] = median(bare);
    state.counters["median_ms"] = median(application);
    state.counters["median_ratio"] = median(ratios);
}

void BM_StartUp(benchmark::State &state)
{
    measureStartUp(state, nullptr);
}

void BM_StartUpOnSessionBus(benchmark::State &state)
{
    std::optional<SessionBus> bus;
    try {
        bus.emplace();
    } catch (const std::exception &error) {
        state.SkipWithError(error.what());
        return;
    }
    measureStartUp(state, &*bus);
}

BENCHMARK(BM_StartUp)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(25);
BENCHMARK(BM_StartUpOnSessionBus)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(25);

} // namespace

BENCHMARK_MAIN();
