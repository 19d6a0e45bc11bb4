/*
 * Builds the complete line first and writes it with one call under a lock, so that lines from
 * different threads never mix.
 */
#include "ServerLog.h"

#include <QDateTime>

#include <cstdio>
#include <mutex>
#include <string>

namespace solbargo::demo {

void logLine(std::string_view text)
{
    static std::mutex mutex;
    std::string line = QDateTime::currentDateTime().toString(Qt::ISODateWithMs).toStdString();
    line += ' ';
    line += text;
    line += '\n';
    std::lock_guard lock(mutex);
    std::fwrite(line.data(), 1, line.size(), stderr);
}

} // namespace solbargo::demo
