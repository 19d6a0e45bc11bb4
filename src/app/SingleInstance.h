#pragma once

#include <QLockFile>
#include <QObject>

class QSocketNotifier;

namespace solbargo {

// One window per user and profile: two windows on the same data would each keep their own
// basket and counters. The first start holds a lock in the profile's folder and listens on a
// local socket named after it; a later start asks it to show its window, and ends.
class SingleInstance final : public QObject {
    Q_OBJECT

public:
    // Takes the lock of `folder`, or asks whoever holds it to come forward.
    explicit SingleInstance(const QString &folder, QObject *parent = nullptr);
    ~SingleInstance() override;

    // False when another start holds the profile: this one is to end.
    bool isFirst() const { return m_first; }

signals:
    // A later start asked for the window.
    void activationRequested();

private:
    void listen(const QByteArray &name);

    QLockFile m_lock;
    bool m_first = false;
    int m_socket = -1;
    QSocketNotifier *m_notifier = nullptr;
};

} // namespace solbargo
