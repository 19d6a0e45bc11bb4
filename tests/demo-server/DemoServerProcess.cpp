/*
 * Runs the real demo server as a child process for the tests and gives them control over its life,
 * clock and log. The constructor copies a shared template database into a temporary folder, starts
 * the server on a free port and keeps that port for later starts. Tests then reach the server
 * through clientSettings(). The clock file and the log live in the same folder and are exchanged
 * with the server as plain files.
 */
#include "DemoServerProcess.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QRegularExpression>
#include <QThread>

#include <stdexcept>

namespace solbargo::demo::test {
namespace {

// Starts the server and returns its port, read from the first line it prints.
int startServer(QProcess &process, const QStringList &arguments)
{
    process.setReadChannel(QProcess::StandardOutput);
    process.start(QStringLiteral(SOLBARGO_DEMO_SERVER), arguments);
    if (!process.waitForStarted(10'000))
        throw std::runtime_error("the demo server did not start");
    static const QRegularExpression listening(QStringLiteral("listening on http://127\\.0\\.0\\.1:(\\d+)/"));
    QByteArray out;
    // The line may arrive in pieces, so output is gathered until a newline is seen. The 120 s
    // limit applies to each wait, not to the whole loop.
    while (!out.contains('\n')) {
        if (!process.waitForReadyRead(120'000))
            throw std::runtime_error("the demo server did not report its port");
        out += process.readAllStandardOutput();
    }
    const auto match = listening.match(QString::fromUtf8(out));
    if (!match.hasMatch())
        throw std::runtime_error("unexpected first line from the demo server: " + out.toStdString());
    return match.captured(1).toInt();
}

// Asks the server to end and kills it if it is still running after 10 s. The last wait lets a
// killed process finish; for one that has already ended it returns at once.
void stopServer(QProcess &process)
{
    process.terminate();
    if (!process.waitForFinished(10'000))
        process.kill();
    process.waitForFinished(5'000);
}

// Drawing the photos of a new database takes seconds; the tests copy one made by the
// current server build instead. The lock keeps parallel test processes from making it twice.
void copyTemplateDatabase(const QString &destination)
{
    const QString dir = QStringLiteral(SOLBARGO_DEMO_TEMPLATE_DIR);
    QDir().mkpath(dir);
    QLockFile lock(dir + QStringLiteral("/template.lock"));
    // With 0, a lock never counts as stale because of its age, so a slow build of the template by
    // another process keeps its lock.
    lock.setStaleLockTime(0);
    if (!lock.lock())
        throw std::runtime_error("cannot lock the template database");
    const QString path = dir + QStringLiteral("/demo.sqlite");
    // The template is made again when it is missing or older than the server program: one from
    // 10:00 is replaced after a build at 10:05.
    if (!QFileInfo::exists(path)
        || QFileInfo(path).lastModified() < QFileInfo(QStringLiteral(SOLBARGO_DEMO_SERVER)).lastModified()) {
        QFile::remove(path);
        QProcess process;
        startServer(process, {QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--db"), path,
                              QStringLiteral("--outbox"), dir + QStringLiteral("/outbox")});
        // The server must have ended before the copy below, so that it is no longer writing to the
        // database.
        stopServer(process);
    }
    // QFile::copy does not overwrite, so the destination must not exist yet. The copy is made
    // while the lock is still held, so no other test process can replace the template meanwhile.
    if (!QFile::copy(path, destination))
        throw std::runtime_error("cannot copy the template database");
}

} // namespace

DemoServerProcess::DemoServerProcess(const QStringList &extraArguments)
{
    if (!m_dir.isValid())
        throw std::runtime_error("no temporary folder");
    // Port 0 lets the system pick a free port. Its value must stay at index 1, where it is
    // replaced once the port is known.
    QStringList arguments{QStringLiteral("--port"),
                          QStringLiteral("0"),
                          QStringLiteral("--db"),
                          databasePath(),
                          QStringLiteral("--outbox"),
                          outboxPath(),
                          QStringLiteral("--guest-login"),
                          QString::fromLatin1(kGuestLogin),
                          QStringLiteral("--guest-password"),
                          QString::fromLatin1(kGuestPassword),
                          QStringLiteral("--threads"),
                          QStringLiteral("16"),
                          QStringLiteral("--clock-file"),
                          m_dir.filePath(QStringLiteral("clock"))};
    arguments += extraArguments;
    copyTemplateDatabase(databasePath());
    // The log goes to a file: a pipe nobody empties would stop the server once full.
    m_process.setStandardErrorFile(m_dir.filePath(QStringLiteral("server.log")), QIODevice::Append);
    m_port = startServer(m_process, arguments);
    m_arguments = arguments;
    // Later starts ask for the port of the first one, so settings already handed to clients stay
    // valid.
    m_arguments[1] = QString::number(m_port);
}

void DemoServerProcess::restart()
{
    stop();
    start();
}

void DemoServerProcess::stop()
{
    stopServer(m_process);
}

void DemoServerProcess::start()
{
    startServer(m_process, m_arguments);
}

DemoServerProcess::~DemoServerProcess()
{
    // The body runs before the members are destroyed, so the server has been stopped by the time
    // `m_dir` removes its folder.
    stopServer(m_process);
}

void DemoServerProcess::letTimePass(std::chrono::seconds time)
{
    // The file holds the total, not the step: 60 s followed by 30 s writes 90. The total also
    // survives a restart.
    m_timePassed += time;
    QFile file(m_dir.filePath(QStringLiteral("clock")));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || file.write(QByteArray::number(qint64(m_timePassed.count()))) < 0)
        throw std::runtime_error("cannot move the demo server's clock on");
}

DeploymentSettings DemoServerProcess::clientSettings() const
{
    DeploymentSettings s;
    s.host = QStringLiteral("127.0.0.1");
    s.port = m_port;
    s.connectTimeoutMs = 5'000;
    s.totalTimeoutMs = 60'000;
    s.guestLogin = QString::fromLatin1(kGuestLogin);
    s.guestPassword = QString::fromLatin1(kGuestPassword);
    return s;
}

QString DemoServerProcess::logSoFar() const
{
    QFile file(m_dir.filePath(QStringLiteral("server.log")));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

QString DemoServerProcess::logThrough(const QString &line, qsizetype count)
{
    // Rereads the whole log every 20 ms. The deadline is checked after a read, so the log is read
    // at least once and the text returned is the one just counted.
    for (QDeadlineTimer deadline(60'000);;) {
        const QString text = logSoFar();
        if (text.count(line) >= count || deadline.hasExpired())
            return text;
        QThread::msleep(20);
    }
}

} // namespace solbargo::demo::test
