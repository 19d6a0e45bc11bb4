#include "app/SingleInstance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QSocketNotifier>

#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace solbargo {

namespace {

// A name in Linux's abstract socket space (no file to leave behind when a process dies),
// made of the user and the folder.
QByteArray socketName(const QString &folder)
{
    const QByteArray key = QByteArray::number(getuid()) + '\n' + QDir(folder).absolutePath().toUtf8();
    return "solbargo-" + QCryptographicHash::hash(key, QCryptographicHash::Sha256).toHex().left(32);
}

sockaddr_un addressOf(const QByteArray &name, socklen_t &length)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The leading zero byte puts the name in the abstract space.
    std::memcpy(address.sun_path + 1, name.constData(), std::size_t(name.size()));
    length = socklen_t(offsetof(sockaddr_un, sun_path) + 1 + std::size_t(name.size()));
    return address;
}

} // namespace

SingleInstance::SingleInstance(const QString &folder, QObject *parent)
    : QObject(parent), m_lock(QDir(folder).filePath(QStringLiteral("solbargo.lock")))
{
    QDir().mkpath(folder);
    const QByteArray name = socketName(folder);
    // A lock left by a process that has gone is taken over: QLockFile knows its owner.
    m_first = m_lock.tryLock(0);
    if (m_first) {
        listen(name);
        return;
    }
    const int later = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (later < 0)
        return;
    socklen_t length = 0;
    const sockaddr_un address = addressOf(name, length);
    // Being heard is all the first start needs: no message follows.
    ::connect(later, reinterpret_cast<const sockaddr *>(&address), length);
    close(later);
}

SingleInstance::~SingleInstance()
{
    if (m_socket >= 0)
        close(m_socket);
}

void SingleInstance::listen(const QByteArray &name)
{
    m_socket = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    socklen_t length = 0;
    const sockaddr_un address = addressOf(name, length);
    if (m_socket < 0 || bind(m_socket, reinterpret_cast<const sockaddr *>(&address), length) != 0
        || ::listen(m_socket, 4) != 0) {
        // Still the only window; a later start simply ends without bringing it forward.
        return;
    }
    m_notifier = new QSocketNotifier(m_socket, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, [this] {
        while (true) {
            const int later = accept4(m_socket, nullptr, nullptr, SOCK_CLOEXEC);
            if (later < 0)
                break;
            close(later);
            emit activationRequested();
        }
    });
}

} // namespace solbargo
