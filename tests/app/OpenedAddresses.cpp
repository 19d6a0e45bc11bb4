/*
 * Puts a shell script named xdg-open at the head of PATH; it appends each address it receives,
 * ended by a zero byte, to a file that wait() polls and splits. The destructor puts the old PATH
 * back.
 */
#include "OpenedAddresses.h"

#include <QFile>
#include <QTest>

OpenedAddresses::OpenedAddresses() : m_path(qgetenv("PATH"))
{
    QFile opener(m_folder.filePath(QStringLiteral("xdg-open")));
    opener.open(QIODevice::WriteOnly);
    opener.write("#!/bin/sh\nprintf '%s\\0' \"$1\" >> \"$(dirname \"$0\")/opened\"\n");
    opener.close();
    opener.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // A PATH search stops at its first match, so the folder must precede the old value.
    qputenv("PATH", m_folder.path().toLocal8Bit() + ':' + m_path);
}

OpenedAddresses::~OpenedAddresses()
{
    qputenv("PATH", m_path);
}

QStringList OpenedAddresses::wait(int count)
{
    QStringList opened;
    (void)QTest::qWaitFor(
        [&] {
            // Read afresh on each poll, hence the clear().
            QFile file(m_folder.filePath(QStringLiteral("opened")));
            opened.clear();
            if (file.open(QIODevice::ReadOnly))
                for (const QByteArray &address : file.readAll().split('\0'))
                    if (!address.isEmpty())
                        opened << QString::fromUtf8(address);
            return opened.size() >= count;
        },
        5'000);
    return opened;
}
