#pragma once

#include "basket/BasketStore.h"
#include "server/wire/Failure.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>
#include <vector>

namespace solbargo {

class Basket;
class SignIn;

// The baskets of whoever is signed in, kept per account on this computer. A customer holds
// several named baskets (one per job site), one of them current: the one shown, saved at each
// change, and back at the account's next sign-in; a guest holds one. A sign-out sets the
// basket aside. When a guest leaves to sign in, the guest's lines also go into the current
// basket of the account that signs in next. A basket that cannot be saved (a full disk) is
// said once and saved again every half minute until it is, and at each change; what was kept
// before stays as it was.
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

    // The account's current basket, with the lines carried from a guest added to it.
    void signedIn(const QString &account, bool guest = false);
    // The basket emptied; a guest's lines are carried to the next sign-in of another account.
    void signedOut(bool guest);

    // The account's baskets, oldest first: only the one shown when it holds no other.
    std::vector<BasketStore::Entry> baskets() const;
    // Whether the account may hold several baskets: a customer, with a place to keep them.
    bool holdsSeveral() const { return m_store && !m_guest && !m_account.isEmpty(); }
    // What is wrong with that name for a new basket of the account, or as the current one's
    // new name, in the buyer's words; empty when it will do.
    enum class NameFor { NewBasket, CurrentBasket };
    QString nameProblem(const QString &name, NameFor use) const;
    // A new empty basket of that name, made current: its order reference is its name, its
    // sender the current one's. The basket left is kept as it was.
    bool create(const QString &name);
    // The current basket's new name; an order reference that was its old name follows it.
    bool rename(const QString &name);
    // Makes the account's basket of that id current, the one left kept as it was.
    bool choose(qint64 id);
    // Forgets the account's basket of that id; when it was current, the oldest left is.
    bool remove(qint64 id);

signals:
    // The account's baskets changed: one more or less, a new name, another one current.
    void basketsChanged();
    // A change of baskets could not be written: nothing changed.
    void failed(const Failure &failure);
    // The basket could not be saved: what the buyer is told, once until a save works again.
    void notKept(const Failure &failure);
    // A guest's lines went into the basket of the account that signed in: their prices are
    // the guest's until the basket is checked.
    void linesCarried();

private:
    void save();
    // Shows that basket, saving nothing of it meanwhile.
    void show(const Basket::Saved &saved);
    // Runs a change of the kept baskets; false, said, when it could not be written.
    bool change(const std::function<void()> &work);

    Basket &m_basket;
    BasketStore *m_store = nullptr;
    QString m_account;
    bool m_guest = false;
    std::vector<BasketLine> m_carriedLines;
    QString m_carriedFrom;
    QTimer m_retry;
    bool m_failing = false;
};

} // namespace solbargo
