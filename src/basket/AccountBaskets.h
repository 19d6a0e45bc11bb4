#pragma once

#include "basket/BasketLine.h"
#include "server/wire/Failure.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <vector>

namespace solbargo {

class Basket;
class BasketStore;
class SignIn;

// The basket of whoever is signed in, kept per account on this computer: the account's saved
// basket comes back at its sign-in, each change is saved, and a sign-out sets it aside. When
// a guest leaves to sign in, the guest's lines also go into the basket of the account that
// signs in next. A basket that cannot be saved (a full disk) is said once and saved again
// every half minute until it is, and at each change; what was kept before stays as it was.
class AccountBaskets final : public QObject {
    Q_OBJECT

public:
    explicit AccountBaskets(Basket &basket, QObject *parent = nullptr);

    // Where baskets are kept; none keeps nothing (the basket still works for this run).
    void setStore(BasketStore *store) { m_store = store; }

    // The account whose basket is shown and saved; empty when nobody is signed in.
    const QString &account() const { return m_account; }

    // Takes each sign-in and sign-out as they happen.
    void follow(const SignIn &signIn);

    // The account's saved basket, with the lines carried from a guest added to it.
    void signedIn(const QString &account);
    // The basket emptied; a guest's lines are carried to the next sign-in of another account.
    void signedOut(bool guest);

signals:
    // The basket could not be saved: what the buyer is told, once until a save works again.
    void notKept(const Failure &failure);
    // A guest's lines went into the basket of the account that signed in: their prices are
    // the guest's until the basket is checked.
    void linesCarried();

private:
    void save();

    Basket &m_basket;
    BasketStore *m_store = nullptr;
    QString m_account;
    std::vector<BasketLine> m_carriedLines;
    QString m_carriedFrom;
    QTimer m_retry;
    bool m_failing = false;
};

} // namespace solbargo
