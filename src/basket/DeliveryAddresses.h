#pragma once

#include "basket/DeliveryAddress.h"
#include "server/table/TFDMemTable.h"

#include <QObject>
#include <QStringList>

namespace solbargo {

class RemoteCalls;
class SignIn;

// The signed-in customer's delivery addresses, fetched once in the background after the
// sign-in and offered by the basket page.
class DeliveryAddresses final : public QObject {
    Q_OBJECT

public:
    explicit DeliveryAddresses(RemoteCalls &calls, QObject *parent = nullptr);

    // Fetches a customer's addresses at each sign-in, and forgets them at each sign-out.
    void follow(const SignIn &signIn);
    void fetch(const QString &account);
    // None any more: after a sign-out.
    void clear();

    // True once a list has arrived (an empty one too).
    bool loaded() const { return m_table.Active(); }
    int count() const { return m_table.RecordCount(); }
    // One entry per address, in the server's order.
    QStringList entries();
    // The address of an entry; with no entry chosen (-1), the first address.
    DeliveryAddress chosen(int entryIndex);

signals:
    // The list changed: entries() gives the new one.
    void changed();
    // The server's own error, under the operation's name (a plain message).
    void serverErrorReported(const QString &message);

private:
    RemoteCalls &m_calls;
    TFDMemTable m_table;
    // Only the latest fetch's list is taken: an older one may belong to another account.
    quint64 m_generation = 0;
};

} // namespace solbargo
