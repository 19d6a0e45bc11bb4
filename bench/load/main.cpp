// solbargo-journey-load: many customers at once, each with the application's own data
// module, doing the whole journey against the demo server; then every order sent is looked
// for in the outbox. Exits with 1 on any error, missing or duplicated order.

#include "CustomerJourney.h"
#include "LoadOptions.h"
#include "LoadReport.h"
#include "tests/demo-server/DemoServerProcess.h"

#include <QCoreApplication>
#include <QDateTime>

#include <chrono>
#include <cstdio>
#include <memory>
#include <thread>

using namespace solbargo;
using namespace solbargo::load;

namespace {

using Clock = std::chrono::steady_clock;

// One worker per keep-alive connection, and some to spare for connections being replaced.
constexpr int SpareServerThreads = 14;

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    LoadOptions options;
    try {
        options = parseLoadOptions(app.arguments().mid(1));
    } catch (const LoadOptionsError &e) {
        std::fprintf(stderr, "solbargo-journey-load: %s (see --help)\n", e.what());
        return 2;
    }

    // Owns a server started here until main returns, so its log can still be read after the
    // sessions end. It stays null when the run uses a server that is already up.
    std::unique_ptr<demo::test::DemoServerProcess> server;
    int port = options.port;
    QString outbox = options.outbox;
    QString serverText = QStringLiteral("running");
    if (options.startServer) {
        // With 50 sessions and no thread count given, the server gets 50 + 14 = 64 threads; a
        // count that is given is used as it stands.
        const int threads = options.serverThreads ? options.serverThreads : options.sessions + SpareServerThreads;
        try {
            server = std::make_unique<demo::test::DemoServerProcess>(
                QStringList{QStringLiteral("--threads"), QString::number(threads)});
        } catch (const std::exception &e) {
            std::fprintf(stderr, "solbargo-journey-load: %s\n", e.what());
            return 1;
        }
        port = server->port();
        outbox = server->outboxPath();
        serverText = QStringLiteral("started, %1 threads").arg(threads);
    }
    std::printf("%d sessions for %d s against 127.0.0.1:%d (%s); load average %s\n", options.sessions, options.seconds,
                port, serverText.toLocal8Bit().constData(), loadAverage().toLocal8Bit().constData());
    // Without this the heading could sit in the buffer for the whole run when the output goes to a
    // pipe or a file.
    std::fflush(stdout);

    DeploymentSettings settings;
    settings.host = QStringLiteral("127.0.0.1");
    settings.port = port;
    // Listed before the first session starts, so that mails already in the outbox can be told from
    // those of this run.
    const QStringList mailsBefore = mailFiles(outbox);
    // Keeps this run's order references distinct from those of earlier runs into the same outbox.
    const QString runTag = QString::number(QDateTime::currentMSecsSinceEpoch(), 36);

    // Sized before the threads start: each thread writes only to its own element and the vector
    // does not grow meanwhile, so no lock is needed.
    std::vector<SessionRecord> records(std::size_t(options.sessions));
    const auto start = Clock::now();
    const auto deadline = start + std::chrono::seconds(options.seconds);
    std::vector<std::thread> sessions;
    for (int s = 0; s < options.sessions; ++s) {
        // The session number is copied because the loop goes on changing it. The rest is held by
        // reference, which is sound only because the threads are joined before those variables go
        // away.
        sessions.emplace_back([&, s] {
            CustomerJourney journey(settings, s, runTag);
            // The deadline is looked at between journeys, so one already under way is finished and
            // the run can last longer than asked.
            for (int n = 0; Clock::now() < deadline; ++n)
                journey.run(n, records[std::size_t(s)]);
        });
    }
    for (std::thread &t : sessions)
        t.join();
    // The time really taken, with the journeys that ended past the deadline, not the number of
    // seconds asked for.
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    // Read before the merging and the search of the outbox add work of their own.
    const QString loadAtEnd = loadAverage();

    SessionRecord all;
    for (const SessionRecord &r : records) {
        for (int step = 0; step < StepCount; ++step)
            all.steps[std::size_t(step)].merge(r.steps[std::size_t(step)]);
        all.sentOrders += r.sentOrders;
        all.failedOrders += r.failedOrders;
    }
    printSteps(all.steps, seconds);
    const OutboxTally tally = tallyOutbox(outbox, mailsBefore, all.sentOrders, all.failedOrders);
    printOutbox(tally);
    if (server)
        printServerLog(summariseServerLog(server->logSoFar()));
    std::printf("load average at the end %s\n", loadAtEnd.toLocal8Bit().constData());

    long long errors = 0;
    for (const StepRecord &step : all.steps)
        errors += step.errors;
    // A run in which no journey succeeded fails as well, so that having no errors because nothing
    // was done does not pass.
    return errors == 0 && tally.clean() && all.steps[Journey].successes > 0 ? 0 : 1;
}
