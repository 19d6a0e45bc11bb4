#pragma once

#include "GeneratedArticles.h"
#include "SignInThrottle.h"

#include <QString>
#include <QStringList>

#include <chrono>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>

namespace solbargo::demo {

class OptionsError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// How the demo server runs. Read from the settings file (--config, else the program's
// default settings file when it exists), then from the command line.
struct ServerOptions {
    std::string listenAddress = "127.0.0.1";
    int port = 8040; // 0 picks a free port; the chosen one is printed
    QString databasePath;
    QString outboxPath;
    std::string smtpUrl; // empty: mails are only written to the outbox
    std::chrono::seconds sessionTimeout{20 * 60};
    // For tests that let time pass: a file whose whole number of seconds is added to the
    // clock of session idle times, read at each use. Empty: the clock as it is.
    QString clockFile;
    QString guestLogin;
    QString guestPassword;
    std::string orderFallbackRecipient = "commandes@solbargo.example"; // as the client's default
    std::int64_t outboxQuota = std::int64_t(1) << 30; // bytes of mails in the outbox
    std::int64_t outboxAccountShare = std::int64_t(128) << 20; // of them, one account's
    int accountOrdersPerMinute = 30;
    std::int64_t accountBytesPerDay = std::int64_t(64) << 20; // of mails an account sends
    int threads = 8; // workers that run the methods; connections cost none
    int maxSessions = 10'000;
    int maxGuestSessions = 2'000; // of them, signed in as the guest
    int maxConnections = 10'000;
    std::chrono::seconds headerTimeout{10}; // from the first byte of a request to its last header
    // The failed sign-ins a login, and an address, may make before attempts wait.
    SignInThrottle::Settings throttle;
    // Articles added for volume; the last of the two options given counts.
    std::optional<GeneratedArticles> generateArticles;

    // `arguments` without the program name; `defaultSettingsFile` is read when no --config
    // names another and it exists. Throws OptionsError with the problem.
    static ServerOptions parse(const QStringList &arguments, const QString &defaultSettingsFile);
    static QString usage();
};

} // namespace solbargo::demo
