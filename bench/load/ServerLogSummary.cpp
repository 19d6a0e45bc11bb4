/*
 * Sorts the lines of a server log into counted requests, counted mails and leftover text. Blank
 * lines and the database and stop messages are dropped, so the leftovers show only what was not
 * expected.
 */
#include "ServerLogSummary.h"

#include <QRegularExpression>

namespace solbargo::load {

ServerLogSummary summariseServerLog(const QString &log)
{
    // Every line starts with its time: "<time> GET Get_ClientArticlesUserNames 200 35.1 ms".
    static const QRegularExpression request(QStringLiteral("^\\S+ (GET|POST|PUT|DELETE) \\S+ (\\d{3}) [0-9.]+ ms$"));
    static const QRegularExpression mailWritten(QStringLiteral("^\\S+ mail written to the outbox as "));
    static const QRegularExpression startOrStop(QStringLiteral("^\\S+ (database .*|stopped)$"));
    ServerLogSummary summary;
    for (const QString &line : log.split(u'\n')) {
        if (line.isEmpty() || startOrStop.match(line).hasMatch())
            continue;
        if (const auto m = request.match(line); m.hasMatch()) {
            ++summary.requests;
            // A 302 or a 404 counts as failed just as a 500 does.
            if (!m.captured(2).startsWith(u'2'))
                ++summary.failedRequests;
        } else if (mailWritten.match(line).hasMatch()) {
            ++summary.mailsWritten;
        } else {
            // A request line that departs from the pattern, say one without its time in ms, lands
            // here and is not counted.
            summary.otherLines.append(line);
        }
    }
    return summary;
}

} // namespace solbargo::load
