/*
 * Runs a program to its end and hands back its exit code and both output streams as text, by
 * default in an environment stripped of display settings.
 */
#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace solbargo::testing {

struct ProgramRun {
    bool finished = false;
    int exitCode = -1;
    QString out;
    QString err;
};

// The environment of a terminal without any display.
inline QProcessEnvironment withoutDisplay()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // SOLBARGO_CONFIG goes too, so that a settings file named in the caller's shell does not reach
    // the program.
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "SOLBARGO_CONFIG"})
        environment.remove(QLatin1String(name));
    return environment;
}

inline ProgramRun runProgram(const QString &program, const QStringList &arguments,
                             const QProcessEnvironment &environment = withoutDisplay())
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    ProgramRun run;
    // False after 60 seconds, a crash or a failed start; the exit code means something only when
    // this is true.
    run.finished = process.waitForFinished(60'000) && process.exitStatus() == QProcess::NormalExit;
    if (!run.finished)
        process.kill();
    run.exitCode = process.exitCode();
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

} // namespace solbargo::testing
