#pragma once

#include "common/DeploymentSettings.h"

#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include <chrono>
#include <memory>

namespace solbargo::demo::test {

inline constexpr const char *kGuestLogin = "INVIT";
inline constexpr const char *kGuestPassword = "SB24";

// Arguments for a server that a test program's tests share: their wrong passwords, all from
// 127.0.0.1, would otherwise make a later test's sign-in wait its turn.
inline QStringList sharedServerArguments()
{
    return {QStringLiteral("--login-free-failures"), QStringLiteral("1000"), QStringLiteral("--address-free-failures"),
            QStringLiteral("1000")};
}

// The real solbargo-demo-server, started on a free loopback port with its database and
// outbox in a temporary folder, stopped when this object goes.
class DemoServerProcess {
public:
    explicit DemoServerProcess(const QStringList &extraArguments = {});
    ~DemoServerProcess();

    int port() const { return m_port; }
    qint64 processId() const { return m_process.processId(); }
    // Stops the server and starts it again on the same port and data: its sessions are gone.
    void restart();
    // Stops the server, as a network gone; start() brings it back on the same port and data.
    void stop();
    void start();
    // Client settings that point at this server, with the guest account.
    DeploymentSettings clientSettings() const;
    QString folder() const { return m_dir.path(); }
    QString databasePath() const { return m_dir.filePath(QStringLiteral("demo.sqlite")); }
    QString outboxPath() const { return m_dir.filePath(QStringLiteral("outbox")); }
    // Moves the server's session clock on, as if that time had passed without a call.
    void letTimePass(std::chrono::seconds time);
    // The server's log once it holds `line` `count` times: the line the server writes after
    // the ones a test looks at (or for), so that none of them can still be on its way. What
    // the log holds after 60 s without it, for the test to fail on.
    QString logThrough(const QString &line, qsizetype count = 1);
    // What the log holds now: lines of calls still being answered may be missing.
    QString logSoFar() const;

private:
    QTemporaryDir m_dir;
    QProcess m_process;
    QStringList m_arguments;
    int m_port = 0;
    std::chrono::seconds m_timePassed{0};
};

} // namespace solbargo::demo::test
