#pragma once

#include <QStringList>

#include <stdexcept>

namespace solbargo::load {

class LoadOptionsError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

struct LoadOptions {
    int port = 0; // of a server already running on 127.0.0.1
    bool startServer = false; // or one started here, on a free port and in a scratch folder
    int serverThreads = 0; // of the started server; 0 for one per session and some to spare
    int sessions = 50;
    int seconds = 60;
    QString outbox; // the running server's outbox folder
};

// Reads the command line (without the program name). Prints the usage and exits on --help;
// throws LoadOptionsError with the reason for anything it cannot use.
LoadOptions parseLoadOptions(const QStringList &arguments);

} // namespace solbargo::load
