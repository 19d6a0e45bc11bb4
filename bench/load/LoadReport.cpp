#include "LoadReport.h"

#include <QFile>

#include <cstdio>

namespace solbargo::load {
namespace {

constexpr qsizetype PrintedLogLines = 5;

void printLine(const QString &text)
{
    std::printf("%s\n", text.toLocal8Bit().constData());
}

// printf's %f would write the locale's decimal comma; figures are read by scripts.
QByteArray fixed(double value, int decimals = 1)
{
    return QByteArray::number(value, 'f', decimals);
}

} // namespace

void printSteps(const std::array<StepRecord, StepCount> &steps, double seconds)
{
    std::printf("%-11s %9s %7s %9s %9s %9s %9s\n", "step", "ok", "errors", "p50 ms", "p90 ms", "p99 ms", "max ms");
    for (int step = 0; step < StepCount; ++step) {
        const StepRecord &s = steps[std::size_t(step)];
        const Percentiles p = percentiles(s.millis);
        std::printf("%-11s %9lld %7lld %9s %9s %9s %9s\n", stepName(step), s.successes, s.errors,
                    fixed(p.p50).constData(), fixed(p.p90).constData(), fixed(p.p99).constData(),
                    fixed(p.max).constData());
    }
    std::printf("journeys/s %s (%lld whole journeys in %s s)\n",
                fixed(double(steps[Journey].successes) / seconds, 2).constData(), steps[Journey].successes,
                fixed(seconds).constData());
    for (int step = 0; step < StepCount; ++step)
        for (const QString &text : steps[std::size_t(step)].firstErrors)
            printLine(QStringLiteral("  error in %1: %2").arg(QLatin1String(stepName(step)), text));
}

void printOutbox(const OutboxTally &tally)
{
    std::printf("orders sent %lld, in outbox exactly once %lld, missing %lld, duplicated %lld\n", qint64(tally.sent),
                qint64(tally.exactlyOnce), qint64(tally.missing), qint64(tally.duplicated));
    std::printf("other new mails in the outbox %lld (of which orders whose sending failed %lld)\n",
                qint64(tally.others), qint64(tally.othersFailed));
}

void printServerLog(const ServerLogSummary &summary)
{
    std::printf("server log: %lld requests, %lld not 2xx, %lld mails written, %lld other lines\n",
                qint64(summary.requests), qint64(summary.failedRequests), qint64(summary.mailsWritten),
                qint64(summary.otherLines.size()));
    for (const QString &line : summary.otherLines.mid(0, PrintedLogLines))
        printLine(QStringLiteral("  ") + line);
}

QString loadAverage()
{
    QFile file(QStringLiteral("/proc/loadavg"));
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("unknown");
    return QString::fromLatin1(file.readLine()).section(u' ', 0, 2);
}

} // namespace solbargo::load
