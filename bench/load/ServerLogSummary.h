#pragma once

#include <QStringList>

namespace solbargo::load {

// What the started server wrote to its log during the run.
struct ServerLogSummary {
    qsizetype requests = 0;
    qsizetype failedRequests = 0; // answered with a status other than 2xx
    qsizetype mailsWritten = 0;
    QStringList otherLines; // anything else but the start-up lines: errors, refusals
};

ServerLogSummary summariseServerLog(const QString &log);

} // namespace solbargo::load
