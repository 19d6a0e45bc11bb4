#pragma once

#include "basket/OrderHistory.h"
#include "basket/OrderMail.h"
#include "common/DeploymentSettings.h"
#include "server/proxy/RemoteCalls.h"
#include "server/wire/Failure.h"

#include <QObject>

#include <memory>

namespace solbargo {

class AccountBaskets;
class ArticleCheck;
class ArticlePhotos;
class Basket;
class Catalogue;
class CategoryLists;
class Checkout;
class DeliveryAddresses;
class QuickOrderCheck;
class Reordering;
class ShowroomDirections;
class SignIn;
class WaitingOrders;
struct LocalStores;

// Every flow behind the window, each with its one owner, made together: who is signed in, the
// catalogue browsed, its photos and the search across it, the basket kept per account with
// the customer's addresses, the checkout, the reorder, the quick order's check, the orders
// waiting for the network, and the directions. One flow follows
// another where its outcome starts it (a sign-in brings back the account's basket and fetches
// its addresses). No widget here; the window shows these and says what the user wants.
class AppState final : public QObject {
    Q_OBJECT

public:
    explicit AppState(const DeploymentSettings &settings, QObject *parent = nullptr);
    ~AppState() override;

    // What this computer keeps (the saved baskets, the orders sent, the kept lists, the
    // photos seen), handed to the flows that use it. Later than the rest, so that the window
    // shows first. Gives what the user is to be told, an empty text when all is well.
    Failure openLocalStores(qint64 photoCacheBytes);

    // What the signed-in account asks for: its prices, and the stock it is told.
    void refreshArticles();
    void searchCatalogue();
    bool reorder(qint64 orderId);
    void checkBasket(bool forOrder);
    // The basket's lines at the prices of the articles last received.
    void repriceBasket();
    // While the basket shown is checked, sent or filled by a reorder: it stays the one shown.
    bool basketBusy() const;
    // The account's order as the preview shows it, numbered.
    const OrderMail &prepareOrder();
    // The account's orders kept on this computer, newest first (none when they cannot be
    // read), and one of them whole (id 0 when it is not the account's).
    std::vector<PastOrder> pastOrders() const;
    // The articles of the account's orders, the most recently ordered first.
    std::vector<BoughtArticle> boughtBefore() const;
    // Looks one reference up in the catalogue as the account sees it today.
    void lookUpArticle(const QString &reference);
    PastOrder pastOrder(qint64 orderId) const;

    RemoteCalls calls;
    SignIn *const signIn;
    Catalogue *const catalogue;
    ArticlePhotos *const photos;
    CategoryLists *const searchLists;
    Basket *const basket;
    AccountBaskets *const baskets;
    DeliveryAddresses *const addresses;
    Checkout *const checkout;
    Reordering *const reordering;
    QuickOrderCheck *const quickOrder;
    WaitingOrders *const waitingOrders;
    ArticleCheck *const articleLookup;
    ShowroomDirections *const directions;

private:
    std::unique_ptr<LocalStores> m_stores;
};

} // namespace solbargo
