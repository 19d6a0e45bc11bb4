#pragma once

#include "tests/support/QtEventLoop.h"

#include <QTemporaryDir>

namespace solbargo::testing {

// A GoogleTest case with an event loop and a folder of its own for the local database file.
struct LocalDatabaseFolder : QtEventLoop {
    QTemporaryDir folder;
    QString path() const { return folder.filePath(QStringLiteral("solbargo.sqlite")); }
};

} // namespace solbargo::testing
