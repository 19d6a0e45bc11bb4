#pragma once

#include "server/wire/Failure.h"

#include <memory>

namespace solbargo {

class BasketStore;
class LocalDatabase;
class OrderHistory;
class PhotoCache;
class SavedArticleLists;

// What this computer keeps for the application: the local database with the saved baskets,
// the orders sent and the kept lists, and the photos seen. When the database cannot be
// opened those three are missing and the application works without them.
struct LocalStores {
    explicit LocalStores(qint64 photoCacheBytes);
    ~LocalStores();

    std::unique_ptr<LocalDatabase> database;
    std::unique_ptr<BasketStore> baskets;
    std::unique_ptr<OrderHistory> history;
    std::unique_ptr<SavedArticleLists> lists;
    std::unique_ptr<PhotoCache> photos;
    // What the user is to be told about them; an empty text when all is well.
    Failure notice;
};

} // namespace solbargo
