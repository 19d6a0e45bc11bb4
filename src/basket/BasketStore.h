#pragma once

#include "basket/Basket.h"

#include <vector>

namespace solbargo {

class LocalDatabase;

// The baskets kept on this computer: several per account (one per job site), one of them the
// account's current basket. Each is written whole in one transaction at each change and read
// back at the account's next sign-in. Every call throws StorageError when the database fails.
class BasketStore {
public:
    // One of an account's baskets, as a choice among them shows it.
    struct Entry {
        qint64 id = 0;
        QString name;
        int lineCount = 0;
        bool current = false;
    };

    explicit BasketStore(LocalDatabase &database) : m_database(database) { }

    // The account's baskets, oldest first; none for an account seen first.
    std::vector<Entry> list(const QString &account);
    // The account's current basket; an account seen first has an empty one, "Panier".
    Basket::Saved load(const QString &account);
    // Writes the account's current basket, made the first time.
    void save(const QString &account, const Basket::Saved &basket);
    // Keeps a new basket for the account and makes it current. A name the account already
    // gives another basket is refused.
    void create(const QString &account, const Basket::Saved &basket);
    // Makes the account's basket of that id current; false when it has none of that id.
    bool choose(const QString &account, qint64 id);
    // Forgets the account's basket of that id; when it was current, the oldest left is.
    void remove(const QString &account, qint64 id);
    // The account's next order number, above `atLeast` (the last one its basket knows), given
    // out once in one transaction: no two orders of an account share it.
    int takeOrderSequence(const QString &account, int atLeast);

private:
    // The id of the account's current basket, 0 when it has none.
    qint64 currentId(const QString &account);
    // A new basket made current, inside a transaction begun by the caller.
    void insert(const QString &account, const Basket::Saved &basket);
    void writeLines(qint64 id, const std::vector<BasketLine> &lines);

    LocalDatabase &m_database;
};

} // namespace solbargo
