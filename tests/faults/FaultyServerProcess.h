#pragma once

#include <QProcess>
#include <QString>

// The real solbargo-faulty-server, standing in front of a real server on `upstreamPort`,
// stopped when this object goes.
class FaultyServerProcess {
public:
    explicit FaultyServerProcess(int upstreamPort);
    ~FaultyServerProcess();

    int port() const { return m_port; }

    // Every later answer of that remote method is damaged the named way (see ReplyFaults.h).
    void setFault(const QString &method, const QString &kind)
    {
        command(QStringLiteral("fault %1 %2").arg(method, kind));
    }
    void clearFaults() { command(QStringLiteral("clear")); }
    void refuse() { command(QStringLiteral("refuse")); }
    void accept() { command(QStringLiteral("accept")); }
    void dropConnections() { command(QStringLiteral("drop")); }

private:
    // Sends one command line and waits for its "ok"; throws on anything else.
    void command(const QString &line);
    QString readLine();

    QProcess m_process;
    int m_port = 0;
};
