#pragma once

#include "common/DeploymentSettings.h"

#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

namespace solbargo::demo::test {

inline constexpr const char *kGuestLogin = "INVIT";
inline constexpr const char *kGuestPassword = "SB24";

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
    // What the server wrote to its log so far.
    QString log();

private:
    QTemporaryDir m_dir;
    QProcess m_process;
    QStringList m_arguments;
    int m_port = 0;
};

} // namespace solbargo::demo::test
