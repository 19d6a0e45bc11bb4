#pragma once

#include "basket/Basket.h"

namespace solbargo {

class LocalDatabase;

// The baskets kept on this computer, one per account: written whole in one transaction at
// each change, read back at the account's next sign-in.
class BasketStore {
public:
    explicit BasketStore(LocalDatabase &database) : m_database(database) { }

    // An account seen first has an empty basket. Throws StorageError on a damaged database.
    Basket::Saved load(const QString &account);
    void save(const QString &account, const Basket::Saved &basket);
    // The account's next order number, above `atLeast` (the last one its basket knows), given
    // out once in one transaction: no two orders of an account share it.
    int takeOrderSequence(const QString &account, int atLeast);

private:
    LocalDatabase &m_database;
};

} // namespace solbargo
