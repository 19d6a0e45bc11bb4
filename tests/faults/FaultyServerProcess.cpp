/*
 * Runs the faulty server as a child process and drives it over its standard input and output, one
 * answer line for each command line. The constructor returns only once the port is known, and a
 * wrong or late answer throws.
 */
#include "FaultyServerProcess.h"

#include <stdexcept>

FaultyServerProcess::FaultyServerProcess(int upstreamPort)
{
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.start(QStringLiteral(SOLBARGO_FAULTY_SERVER),
                    {QStringLiteral("--upstream"), QString::number(upstreamPort)});
    if (!m_process.waitForStarted(10'000))
        throw std::runtime_error("the faulty server did not start");
    const QString first = readLine();
    if (!first.startsWith(QLatin1String("listening on ")))
        throw std::runtime_error("unexpected first line from the faulty server: " + first.toStdString());
    // The prefix is 13 characters long, so "listening on 4711" gives 4711.
    m_port = first.mid(13).toInt();
}

FaultyServerProcess::~FaultyServerProcess()
{
    // With its input closed, the child has ten seconds to end by itself before it is killed.
    m_process.closeWriteChannel();
    if (!m_process.waitForFinished(10'000))
        m_process.kill();
    m_process.waitForFinished(5'000);
}

QString FaultyServerProcess::readLine()
{
    // A line already buffered is taken first, since waitForReadyRead waits for new data.
    while (!m_process.canReadLine())
        if (!m_process.waitForReadyRead(30'000))
            throw std::runtime_error("the faulty server stopped answering");
    return QString::fromUtf8(m_process.readLine()).trimmed();
}

void FaultyServerProcess::command(const QString &line)
{
    m_process.write((line + QLatin1Char('\n')).toUtf8());
    const QString answer = readLine();
    if (answer != QLatin1String("ok"))
        throw std::runtime_error("the faulty server refused \"" + line.toStdString() + "\": " + answer.toStdString());
}
