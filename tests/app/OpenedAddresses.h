#pragma once

#include <QStringList>
#include <QTemporaryDir>

// Stands in for the desktop's opener of addresses while it lives: an `xdg-open` of its own,
// first on the PATH, that writes down the exact bytes it is given.
class OpenedAddresses {
public:
    OpenedAddresses();
    ~OpenedAddresses();

    // The addresses handed over so far, once `count` have come (or after five seconds).
    QStringList wait(int count);

private:
    QTemporaryDir m_folder;
    QByteArray m_path;
};
