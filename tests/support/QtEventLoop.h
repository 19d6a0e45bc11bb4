#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>

#include <gtest/gtest.h>

namespace solbargo::testing {

// An application object for GoogleTest cases whose code hands results back through Qt's
// event loop, and a way to run that loop until something has happened.
struct QtEventLoop : ::testing::Test {
    int argc = 1;
    char name[8] = "test";
    char *argv[1] = {name};
    QCoreApplication app{argc, argv};

    // Runs the loop until `done` holds or the time is up; tells which.
    template <typename Done> static bool runUntil(Done done, int timeoutMs = 30'000)
    {
        QElapsedTimer clock;
        clock.start();
        while (!done() && clock.elapsed() < timeoutMs)
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
        return done();
    }
};

} // namespace solbargo::testing
