// solbargo-demo-server: a stand-in for the distributor's business server, answering the
// application's remote calls from an embedded SQLite catalogue. See README.md.
#include "DemoDatabase.h"
#include "DemoMethods.h"
#include "DemoServer.h"
#include "MailOutbox.h"
#include "PhotoPainter.h"
#include "ServerLog.h"
#include "ServerOptions.h"
#include "SessionStore.h"
#include "common/DeploymentSettings.h"
#include "common/SolbargoVersion.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>

#include <curl/curl.h>
#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <iostream>
#include <string_view>
#include <thread>

using namespace solbargo::demo;

namespace {

// Each connection takes a descriptor: the soft limit goes up to the hard one, and the
// connection limit stays below it with room for the database and the outbox.
std::size_t connectionLimit(int wanted)
{
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < limit.rlim_max) {
        limit.rlim_cur = limit.rlim_max;
        setrlimit(RLIMIT_NOFILE, &limit);
        getrlimit(RLIMIT_NOFILE, &limit);
    }
    constexpr rlim_t kSpare = 64;
    const rlim_t available = limit.rlim_cur > 2 * kSpare ? limit.rlim_cur - kSpare : kSpare;
    if (rlim_t(wanted) <= available)
        return std::size_t(wanted);
    logLine("at most " + std::to_string(available) + " connections: the descriptor limit allows no more");
    return std::size_t(available);
}

// The clock moved on by the seconds the file holds (none when it cannot be read).
std::chrono::steady_clock::time_point movedClock(const QString &path)
{
    QFile file(path);
    const qint64 seconds = file.open(QIODevice::ReadOnly) ? file.readAll().trimmed().toLongLong() : 0;
    return std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
}

// The settings read without --config: the copy beside the executable in a build, else the
// one installed with the program.
QString defaultSettingsFile()
{
    const QString folder = QCoreApplication::applicationDirPath();
    if (solbargo::runsFromBuildFolder(folder))
        return folder + QStringLiteral("/solbargo-demo-server.ini");
    return QDir::cleanPath(folder + QStringLiteral("/" SOLBARGO_DEMO_SETTINGS_FROM_BIN "/solbargo-demo-server.ini"));
}

// Qt's own warnings (the offscreen platform has some) go to the log like every other line.
void logQtMessage(QtMsgType, const QMessageLogContext &, const QString &message)
{
    logLine("Qt: " + message.toStdString());
}

} // namespace

int main(int argc, char **argv)
{
    // The order banner is drawn with text, which needs a GUI application; the server shows
    // no window, so the offscreen platform serves everywhere.
    // --help and --version answer before the GUI starts, so its warnings stay off the terminal.
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::cout << ServerOptions::usage().toStdString();
            return 0;
        }
        if (arg == "--version") {
            std::cout << "solbargo-demo-server " << solbargo::ProjectVersion << "\n";
            return 0;
        }
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(logQtMessage);
    QGuiApplication app(argc, argv);
    QStringList arguments = app.arguments().mid(1);
    ServerOptions options;
    try {
        options = ServerOptions::parse(arguments, defaultSettingsFile());
    } catch (const OptionsError &e) {
        std::cerr << "solbargo-demo-server: " << e.what() << "\n" << ServerOptions::usage().toStdString();
        return 2;
    }

    // Stop on Ctrl-C or SIGTERM: the signals are taken by one thread, not by whichever
    // worker happens to run.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    curl_global_init(CURL_GLOBAL_DEFAULT);

    try {
        if (options.guestLogin.isEmpty())
            logLine("no guest account configured (GuestLogin, GuestPassword)");
        DemoDatabase database({options.databasePath.toStdString(), options.guestLogin.toStdString(),
                               options.guestPassword.toStdString(), options.generateArticles});
        MailOutbox::Limits outboxLimits;
        outboxLimits.quotaBytes = options.outboxQuota;
        outboxLimits.accountShareBytes = options.outboxAccountShare;
        outboxLimits.rate = {options.accountOrdersPerMinute, options.accountBytesPerDay};
        MailOutbox outbox(options.outboxPath, options.smtpUrl, outboxLimits);
        DemoMethods::Settings methodSettings;
        methodSettings.orderFallbackRecipient = options.orderFallbackRecipient;
        methodSettings.throttle = options.throttle;
        DemoMethods methods(database, outbox, methodSettings);
        SessionStore::Limits sessionLimits;
        sessionLimits.idleTimeout = options.sessionTimeout;
        if (!options.clockFile.isEmpty())
            sessionLimits.clock = [file = options.clockFile] { return movedClock(file); };
        sessionLimits.maxSessions = std::size_t(options.maxSessions);
        sessionLimits.maxGuestSessions = std::size_t(options.maxGuestSessions);
        SessionStore sessions(sessionLimits);
        HttpLimits httpLimits;
        httpLimits.headerTimeout = options.headerTimeout;
        httpLimits.maxConnections = connectionLimit(options.maxConnections);
        httpLimits.workerThreads = options.threads;
        DemoServer server(methods, sessions, httpLimits, paintOrderBanner());
        const int port = server.http().bind(options.listenAddress, options.port);

        std::thread([&server, stopSignals] {
            int signal = 0;
            sigwait(&stopSignals, &signal);
            server.http().stop();
        }).detach();

        logLine("database " + options.databasePath.toStdString() + ", outbox " + options.outboxPath.toStdString()
                + (options.smtpUrl.empty() ? ", no SMTP relay" : ", SMTP relay configured"));
        std::printf("solbargo-demo-server listening on http://%s:%d/\n", options.listenAddress.c_str(), port);
        std::fflush(stdout);
        server.http().run();
        logLine("stopped");
    } catch (const std::exception &e) {
        std::cerr << "solbargo-demo-server: " << e.what() << "\n";
        return 1;
    }
    curl_global_cleanup();
    return 0;
}
