// solbargo-hostile-load: how fast a legitimate client is answered while many connections
// sit idle and others send their headers one line at a time, as the audit of the demo
// server did. Prints the client's latencies and what became of the slow connections.

#include "SlowClients.h"
#include "bench/ResidentMemory.h"
#include "bench/load/StepRecord.h"
#include "server/proxy/TClientModule2.h"
#include "server/table/TableLoading.h"
#include "tests/demo-server/DemoServerProcess.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>

#include <chrono>
#include <cstdio>
#include <memory>
#include <thread>

using namespace solbargo;

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

int number(const QCommandLineParser &parser, const char *name)
{
    bool ok = false;
    const int value = parser.value(QLatin1String(name)).toInt(&ok);
    if (!ok || value < 0) {
        std::fprintf(stderr, "solbargo-hostile-load: --%s takes a whole number\n", name);
        std::exit(2);
    }
    return value;
}

// Times one call; a failure counts as an error with its text.
template <typename Call> void timed(load::StepRecord &record, Call call)
{
    const auto start = Clock::now();
    try {
        call();
        record.success(msSince(start));
    } catch (const std::exception &e) {
        record.error(QString::fromUtf8(e.what()).left(200));
    }
}

void printRecord(const char *name, const load::StepRecord &r)
{
    const load::Percentiles p = load::percentiles(r.millis);
    std::printf("  %-14s %7lld %7lld %9s %9s %9s %9s\n", name, r.successes, r.errors,
                QByteArray::number(p.p50, 'f', 1).constData(), QByteArray::number(p.p90, 'f', 1).constData(),
                QByteArray::number(p.p99, 'f', 1).constData(), QByteArray::number(p.max, 'f', 1).constData());
    for (const QString &text : r.firstErrors)
        std::printf("    error: %s\n", text.toLocal8Bit().constData());
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "A legitimate client (the application's own, one keep-alive connection, signed in as rbs-achats) calls "
        "EchoString and the network category without pause, while idle connections send nothing and trickling ones "
        "send one header line at a time. Prints the client's latencies and what the server did with the slow ones."));
    parser.addHelpOption();
    parser.addOptions({
        {QStringLiteral("port"), QStringLiteral("Port of a server running on 127.0.0.1."), QStringLiteral("P")},
        {QStringLiteral("server-pid"), QStringLiteral("Its process id, for its memory."), QStringLiteral("PID")},
        {QStringLiteral("start-server"), QStringLiteral("Start a demo server on a free port with a scratch folder.")},
        {QStringLiteral("idle"), QStringLiteral("Idle connections (default 1000)."), QStringLiteral("N"),
         QStringLiteral("1000")},
        {QStringLiteral("trickle"), QStringLiteral("Trickling connections (default 64)."), QStringLiteral("N"),
         QStringLiteral("64")},
        {QStringLiteral("interval"), QStringLiteral("Seconds between two header lines (default 4)."),
         QStringLiteral("S"), QStringLiteral("4")},
        {QStringLiteral("seconds"), QStringLiteral("Length of the run (default 20)."), QStringLiteral("S"),
         QStringLiteral("20")},
    });
    parser.process(app);
    if (parser.isSet(QStringLiteral("start-server")) == parser.isSet(QStringLiteral("port"))) {
        std::fprintf(stderr, "solbargo-hostile-load: give either --port or --start-server (see --help)\n");
        return 2;
    }
    const long descriptors = hostile::raiseDescriptorLimit();

    std::unique_ptr<demo::test::DemoServerProcess> server;
    int port = 0;
    qint64 pid = 0;
    if (parser.isSet(QStringLiteral("start-server"))) {
        server = std::make_unique<demo::test::DemoServerProcess>();
        port = server->port();
        pid = server->processId();
    } else {
        port = number(parser, "port");
        pid = parser.value(QStringLiteral("server-pid")).toLongLong();
    }
    const int idle = number(parser, "idle"), trickling = number(parser, "trickle");
    const int seconds = number(parser, "seconds"), interval = number(parser, "interval");

    DeploymentSettings settings;
    settings.host = QStringLiteral("127.0.0.1");
    settings.port = port;
    settings.connectTimeoutMs = 10'000;
    settings.totalTimeoutMs = 10'000;
    TClientModule2 module(settings);
    TServerMethods1Client &proxy = *module.ServerMethods1Client();
    TFDMemTable client;
    loadSingleDataSet(client,
                      proxy.Get_ClientArticlesUserNames(QStringLiteral("rbs-achats"), QStringLiteral("Fibre2024")),
                      ExpectedDataSet::CustomerRecord);
    const QString account = client.FieldByName(QStringLiteral("CT_NUM")).AsString();
    // The connection is open and the category cached before the slow clients come.
    proxy.Get_ClientArticlesCatalogueNames(account, QStringLiteral("and (F_Article.CL_No1 in (997))"));

    std::printf("%d idle and %d trickling connections (a header line every %d s) against 127.0.0.1:%d for %d s; "
                "descriptor limit %ld\n",
                idle, trickling, interval, port, seconds, descriptors);
    const double memoryBefore = bench::residentMegabytes(pid);
    hostile::SlowClients slow(port, idle, trickling, std::chrono::seconds(interval));
    load::StepRecord echo, category;
    const auto deadline = Clock::now() + std::chrono::seconds(seconds);
    for (int i = 0; Clock::now() < deadline; ++i) {
        timed(echo, [&] { proxy.EchoString(QString::number(i)); });
        timed(category, [&] {
            TFDMemTable articles;
            loadSingleDataSet(
                articles,
                proxy.Get_ClientArticlesCatalogueNames(account, QStringLiteral("and (F_Article.CL_No1 in (997))")),
                ExpectedDataSet::Articles);
        });
    }
    const double memoryDuring = bench::residentMegabytes(pid);
    const hostile::SlowClients::Counts counts = slow.stop();

    std::printf("legitimate client, ms:\n  %-14s %7s %7s %9s %9s %9s %9s\n", "call", "ok", "errors", "p50", "p90",
                "p99", "max");
    printRecord("EchoString", echo);
    printRecord("category 997", category);
    std::printf("idle connections: %d opened, %d refused, %d still open at the end\n", counts.idleOpened,
                counts.idleFailed, counts.idleOpenAtEnd);
    std::printf(
        "trickling connections: %d opened, %d closed by the server after %s s on average, %lld header lines sent\n",
        counts.tricklingOpened, counts.tricklingClosedByServer,
        QByteArray::number(counts.meanTricklingLifeSeconds, 'f', 1).constData(), counts.headerLinesSent);
    if (pid > 0)
        std::printf("server memory: %s MB before, %s MB with the slow connections\n",
                    QByteArray::number(memoryBefore, 'f', 1).constData(),
                    QByteArray::number(memoryDuring, 'f', 1).constData());
    return 0;
}
