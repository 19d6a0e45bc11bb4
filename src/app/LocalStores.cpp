/*
 * Opens the photo cache and the local database with its stores. A database failure ends as a
 * notice for the user instead of an exception.
 */
#include "app/LocalStores.h"

#include "basket/BasketStore.h"
#include "basket/OrderHistory.h"
#include "catalogue/PhotoCache.h"
#include "catalogue/SavedArticleLists.h"
#include "storage/LocalDatabase.h"

#include <QCoreApplication>

namespace solbargo {

LocalStores::LocalStores(qint64 photoCacheBytes)
    : photos(std::make_unique<PhotoCache>(PhotoCache::defaultFolder(), photoCacheBytes))
{
    try {
        // Made first, since the stores take a reference to it. A StorageError on the way leaves
        // the remaining pointers null, so users of a store must test it.
        database = std::make_unique<LocalDatabase>();
        baskets = std::make_unique<BasketStore>(*database);
        history = std::make_unique<OrderHistory>(*database);
        lists = std::make_unique<SavedArticleLists>(*database);
        notice.text = database->recoveryNotice();
    } catch (const StorageError &error) {
        // The file stays as it is, for a later start to read.
        notice = {
            QCoreApplication::translate("solbargo::LocalStores",
                                        "Le panier ne pourra pas être gardé sur cet ordinateur pendant cette session. "
                                        "Redémarrez Solbargo ; si cela se reproduit, prévenez votre commercial."),
            QString::fromLocal8Bit(error.what())};
    }
}

// Defaulted here, where the types the header only declares are complete, as unique_ptr needs.
LocalStores::~LocalStores() = default;

} // namespace solbargo
