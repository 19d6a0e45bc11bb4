// solbargo-order-flood: one customer sends orders of the largest size allowed as fast as
// several connections can, as the audit of the demo server did to fill its outbox, while
// other customers order as usual. Prints what became of each side's orders, the others'
// latencies, and what each account holds in the outbox.

#include "bench/load/StepRecord.h"
#include "server/json/JsonValue.h"
#include "server/proxy/TClientModule2.h"
#include "server/wire/HttpClient.h"
#include "tests/demo-server/DemoAccounts.h"
#include "tests/demo-server/DemoServerProcess.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

using namespace solbargo;

namespace {

using Clock = std::chrono::steady_clock;

int number(const QCommandLineParser &parser, const char *name)
{
    bool ok = false;
    const int value = parser.value(QLatin1String(name)).toInt(&ok);
    if (!ok || value < 0) {
        std::fprintf(stderr, "solbargo-order-flood: --%s takes a whole number\n", name);
        std::exit(2);
    }
    return value;
}

// One customer's session, posting orders as the application does for long ones.
class Customer {
public:
    Customer(int port, const char *ctNum, const char *to) : m_port(port), m_ctNum(ctNum), m_to(to)
    {
        DeploymentSettings settings;
        settings.host = QStringLiteral("127.0.0.1");
        settings.port = port;
        settings.totalTimeoutMs = 60'000;
        m_module = std::make_unique<TClientModule2>(settings);
        if (!demo::test::signInAs(*m_module, m_ctNum))
            throw std::runtime_error(std::string("cannot sign in as ") + m_ctNum);
    }

    // The server's answer: 200 when sent, else its status and message.
    HttpResponse order(const std::string &document)
    {
        HttpRequest r;
        r.method = "POST";
        r.url = "http://127.0.0.1:" + QByteArray::number(m_port) + "/datasnap/rest/TServerMethods1/%22EmailSmtp%22/";
        r.headers = {{"Pragma", "dssession=" + m_module->DSRestConnection1.SessionID().toLatin1()}};
        r.totalTimeoutMs = 60'000;
        const std::string subject = std::string("Solbar-Commande ") + m_ctNum + " du 15/12/2026 à 10:42:17";
        r.body = QByteArray::fromStdString(json::write(
            json::Object{{"_parameters", json::Array{"acheteur@client.example", m_to, subject, document}}}));
        return m_http.perform(r);
    }

private:
    int m_port;
    const char *m_ctNum;
    const char *m_to;
    std::unique_ptr<TClientModule2> m_module;
    HttpClient m_http;
};

// An order document of about `bytes`: a purchase order's lines, repeated.
std::string orderDocument(std::size_t bytes)
{
    std::string html = "<HTML><BODY><h1>BON DE COMMANDE</h1><table>";
    for (int line = 1; html.size() + 200 < bytes; ++line)
        html += "<tr><td>" + std::to_string(line)
                + ".[CAB0010]-Cordon RJ45 Cat6 U/UTP gris 2 m<br>P.U: 2,10 €</td><td>10</td></tr>";
    return html + "</table></BODY></HTML>";
}

// The message of a refusal, without the numbers that change from one to the next.
std::string refusalKind(const HttpResponse &response)
{
    std::string text = response.body;
    try {
        const json::Value body = json::parse(response.body);
        if (const json::Value *error = body.find("error"); error && error->isString())
            text = error->asString();
    } catch (const json::JsonError &) {
    }
    for (const char *cut : {" : réessayez", " : la commande"})
        if (const auto at = text.find(cut); at != std::string::npos)
            text = text.substr(0, at);
    return std::to_string(response.status) + " " + text;
}

// The bytes each account's mails take in the outbox, by the account their header names.
std::map<std::string, qint64> outboxBytes(const QString &folder)
{
    std::map<std::string, qint64> bytes;
    for (const QFileInfo &file : QDir(folder).entryInfoList({QStringLiteral("*.eml")}, QDir::Files)) {
        QFile mail(file.filePath());
        std::string account = "(none)";
        if (mail.open(QIODevice::ReadOnly))
            for (const QByteArray &line : mail.read(8192).split('\n'))
                if (line.startsWith("X-Solbargo-Account:"))
                    account = line.mid(19).trimmed().toStdString();
        bytes[account] += file.size();
    }
    return bytes;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "riviera (CLT003) sends orders of 1 MiB, the largest allowed, from several connections without pause, while "
        "rbs-achats (CLT001) and dupont (CLT002) each send an order of 20 lines every second. Prints what the "
        "server answered each side, the others' latencies and what each account holds in the outbox."));
    parser.addHelpOption();
    parser.addOptions({
        {QStringLiteral("port"), QStringLiteral("Port of a server running on 127.0.0.1."), QStringLiteral("P")},
        {QStringLiteral("outbox"), QStringLiteral("Its outbox folder."), QStringLiteral("DIR")},
        {QStringLiteral("start-server"), QStringLiteral("Start a demo server on a free port with a scratch folder.")},
        {QStringLiteral("flooders"), QStringLiteral("Connections of the flooding customer (default 8)."),
         QStringLiteral("N"), QStringLiteral("8")},
        {QStringLiteral("seconds"), QStringLiteral("Length of the run (default 20)."), QStringLiteral("S"),
         QStringLiteral("20")},
    });
    parser.process(app);
    if (parser.isSet(QStringLiteral("start-server")) == parser.isSet(QStringLiteral("port"))) {
        std::fprintf(stderr, "solbargo-order-flood: give either --port or --start-server (see --help)\n");
        return 2;
    }
    std::unique_ptr<demo::test::DemoServerProcess> server;
    int port = 0;
    QString outbox = parser.value(QStringLiteral("outbox"));
    if (parser.isSet(QStringLiteral("start-server"))) {
        server = std::make_unique<demo::test::DemoServerProcess>();
        port = server->port();
        outbox = server->outboxPath();
    } else {
        port = number(parser, "port");
    }
    const int flooders = number(parser, "flooders");
    const int seconds = number(parser, "seconds");
    const std::string large = orderDocument(1'040'000);
    const std::string usual = orderDocument(5'000);

    std::printf("riviera sends orders of %zu bytes from %d connections for %d s against 127.0.0.1:%d; rbs-achats and "
                "dupont one order of %zu bytes a second each\n",
                large.size(), flooders, seconds, port, usual.size());
    std::mutex mutex;
    std::map<std::string, long> floodOutcomes;
    load::StepRecord others;
    std::map<std::string, long> otherOutcomes;
    const auto deadline = Clock::now() + std::chrono::seconds(seconds);
    std::vector<std::thread> threads;
    for (int i = 0; i < flooders; ++i)
        threads.emplace_back([&] {
            Customer riviera(port, "CLT003", "ventes.sud@solbargo.example");
            while (Clock::now() < deadline) {
                const HttpResponse r = riviera.order(large);
                std::lock_guard lock(mutex);
                ++floodOutcomes[r.status == 200 ? std::string("200 sent") : refusalKind(r)];
            }
        });
    for (const auto &[ctNum, to] :
         {std::pair{"CLT001", "commercial.ouest@solbargo.example"}, std::pair{"CLT002", "commandes@solbargo.example"}})
        threads.emplace_back([&, ctNum, to] {
            Customer customer(port, ctNum, to);
            for (auto next = Clock::now(); next < deadline; next += std::chrono::seconds(1)) {
                std::this_thread::sleep_until(next);
                const auto start = Clock::now();
                const HttpResponse r = customer.order(usual);
                const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
                std::lock_guard lock(mutex);
                ++otherOutcomes[r.status == 200 ? std::string("200 sent") : refusalKind(r)];
                if (r.status == 200)
                    others.success(ms);
                else
                    others.error(QString::fromStdString(refusalKind(r)));
            }
        });
    for (std::thread &t : threads)
        t.join();

    std::printf("riviera's orders:\n");
    for (const auto &[outcome, count] : floodOutcomes)
        std::printf("  %6ld  %s\n", count, outcome.c_str());
    std::printf("the other customers' orders:\n");
    for (const auto &[outcome, count] : otherOutcomes)
        std::printf("  %6ld  %s\n", count, outcome.c_str());
    const load::Percentiles p = load::percentiles(others.millis);
    std::printf("  sent in ms: p50 %.1f, p90 %.1f, p99 %.1f, max %.1f\n", p.p50, p.p90, p.p99, p.max);
    if (!outbox.isEmpty()) {
        std::printf("outbox:\n");
        for (const auto &[account, bytes] : outboxBytes(outbox))
            std::printf("  %-8s %10lld bytes\n", account.c_str(), bytes);
    }
    return others.errors == 0 ? 0 : 1;
}
