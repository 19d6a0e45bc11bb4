/*
 * Builds the application's flows around one shared call object and one basket, and wires them
 * together. The constructor connects them to the sign-in, so that signing out cancels searches,
 * reorders and checks under way. openLocalStores() later hands them the stores on this device;
 * until then the history queries here give empty results. The remaining methods mostly start a
 * flow with the account number and stock setting read from the sign-in at that moment.
 */
#include "app/AppState.h"

#include "app/LocalStores.h"
#include "app/UrlLauncher.h"
#include "basket/AccountBaskets.h"
#include "basket/ArticleCheck.h"
#include "basket/Basket.h"
#include "basket/BasketStore.h"
#include "basket/Checkout.h"
#include "basket/CustomerRecord.h"
#include "basket/DeliveryAddresses.h"
#include "basket/QuickOrderCheck.h"
#include "basket/Reordering.h"
#include "basket/WaitingOrders.h"
#include "catalogue/ArticlePhotos.h"
#include "catalogue/Catalogue.h"
#include "catalogue/CategoryLists.h"
#include "directions/ShowroomDirections.h"
#include "signin/SignIn.h"
#include "storage/LocalDatabase.h"

namespace solbargo {

// Members are initialised in the order the class declares them, whatever the order written here.
// calls, basket and addresses must therefore be declared before the flows that take them by
// reference.
AppState::AppState(const DeploymentSettings &settings, QObject *parent)
    : QObject(parent),
      signIn(new SignIn(calls, settings.guestLogin, settings.guestPassword, this)),
      catalogue(new Catalogue(calls, this)),
      photos(new ArticlePhotos(calls, this)),
      searchLists(new CategoryLists(calls, this)),
      basket(new Basket(this)),
      baskets(new AccountBaskets(*basket, this)),
      addresses(new DeliveryAddresses(calls, this)),
      checkout(new Checkout(calls, *basket, *addresses, {settings.orderBannerImageUrl, settings.orderFallbackRecipient},
                            this)),
      reordering(new Reordering(calls, *basket, this)),
      quickOrder(new QuickOrderCheck(calls, this)),
      waitingOrders(new WaitingOrders(calls, this)),
      articleLookup(new ArticleCheck(calls, this)),
      directions(
          new ShowroomDirections({settings.mapDirectionsUrl, settings.makerAddressLine1, settings.makerAddressLine2},
                                 &UrlLauncher::open, this))
{
    baskets->follow(*signIn);
    addresses->follow(*signIn);
    waitingOrders->follow(*signIn);
    calls.setAnswerListener([this] { waitingOrders->serverAnswered(); });
    connect(checkout, &Checkout::waiting, waitingOrders, &WaitingOrders::kept);
    // Whatever a search or a reorder still brings belongs to the account that left.
    connect(signIn, &SignIn::signedOut, searchLists, &CategoryLists::cancel);
    // Each flow needs its own connection: one left out would go on working for the old account
    // after sign-out.
    connect(signIn, &SignIn::signedOut, reordering, &Reordering::cancel);
    connect(signIn, &SignIn::signedOut, quickOrder, &QuickOrderCheck::cancel);
    connect(signIn, &SignIn::signedOut, checkout, &Checkout::cancelCheck);
    connect(signIn, &SignIn::signedOut, articleLookup, &ArticleCheck::cancel);
    // A guest's lines carried into an account's basket take that account's prices at once.
    connect(baskets, &AccountBaskets::linesCarried, this, [this] { checkBasket(false); });
}

// The wait belongs in the destructor's body, which runs before the members and the child objects
// are destroyed.
AppState::~AppState()
{
    // A call still under way hands its outcome to the flows, which go with this.
    calls.waitForAll();
}

Failure AppState::openLocalStores(qint64 photoCacheBytes)
{
    // The flows receive plain pointers into m_stores, which keeps ownership, so it has to outlive
    // their use of them.
    m_stores = std::make_unique<LocalStores>(photoCacheBytes);
    baskets->setStore(m_stores->baskets.get());
    if (BasketStore *store = m_stores->baskets.get()) {
        checkout->setNumbering([store](const QString &account, int last) {
            // The preset value stands if the store call ends without assigning: after order 41 the
            // next number is then still 42.
            int next = last + 1;
            storeOrWarn("order number", [&] { next = store->takeOrderSequence(account, last); });
            return next;
        });
    }
    // The history pointer can be null, as the checks in pastOrders() allow for, and it is passed
    // on as it is.
    checkout->setHistory(m_stores->history.get());
    waitingOrders->setHistory(m_stores->history.get());
    reordering->setHistory(m_stores->history.get());
    reordering->setSavedLists(m_stores->lists.get());
    quickOrder->setSavedLists(m_stores->lists.get());
    articleLookup->setSavedLists(m_stores->lists.get());
    catalogue->setSavedLists(m_stores->lists.get());
    searchLists->setSavedLists(m_stores->lists.get());
    checkout->setSavedLists(m_stores->lists.get());
    photos->setCache(m_stores->photos.get());
    return m_stores->notice;
}

void AppState::refreshArticles()
{
    catalogue->refresh(signIn->accountNumber(), signIn->stockShown());
}

void AppState::searchCatalogue()
{
    searchLists->fetch(signIn->accountNumber(), signIn->stockShown(), {AllCategories.begin(), AllCategories.end()});
}

bool AppState::reorder(qint64 orderId)
{
    // The account comes from baskets, as it does in pastOrders() and pastOrder(), so an order id
    // taken from that list goes with the same account it was listed under.
    return reordering->start(orderId, baskets->account(), signIn->stockShown());
}

void AppState::checkBasket(bool forOrder)
{
    checkout->checkBasket(signIn->accountNumber(), signIn->stockShown(), forOrder);
}

void AppState::repriceBasket()
{
    // Prices come from the articles the catalogue gives for this account; checkBasket() goes
    // through checkout instead.
    basket->reprice(catalogue->latestArticles(signIn->accountNumber()));
}

bool AppState::basketBusy() const
{
    // A quick order check or a single article lookup does not count as busy; only checking,
    // sending and reordering do.
    return checkout->isChecking() || checkout->isSending() || reordering->isRunning();
}

const OrderMail &AppState::prepareOrder()
{
    return checkout->prepare(signIn->accountNumber(), customerRecordOf(signIn->customerTable()));
}

std::vector<PastOrder> AppState::pastOrders() const
{
    // The list stays empty when the stores are not open, there is no history or the account is
    // empty, so a caller cannot tell these cases from an account without orders. The lambda fills
    // this local by reference, which requires storeOrWarn to run it before returning.
    std::vector<PastOrder> orders;
    if (m_stores && m_stores->history && !baskets->account().isEmpty())
        storeOrWarn("order history", [&] { orders = m_stores->history->list(baskets->account()); });
    return orders;
}

std::vector<BoughtArticle> AppState::boughtBefore() const
{
    std::vector<BoughtArticle> articles;
    if (m_stores && m_stores->history && !baskets->account().isEmpty())
        storeOrWarn("order history", [&] { articles = m_stores->history->boughtBefore(baskets->account()); });
    return articles;
}

void AppState::lookUpArticle(const QString &reference)
{
    // The lookup is a check of a one-line list with quantity 1, so it uses ArticleCheck without
    // touching the basket.
    articleLookup->start({BasketLine{.reference = reference, .quantity = 1}}, signIn->accountNumber(),
                         signIn->stockShown());
}

PastOrder AppState::pastOrder(qint64 orderId) const
{
    // A default PastOrder is returned when there is no history to read, so callers must be ready
    // for one. Unlike the two list queries, this one also asks the history when the account is
    // empty.
    PastOrder order;
    if (m_stores && m_stores->history)
        storeOrWarn("order history", [&] { order = m_stores->history->find(baskets->account(), orderId); });
    return order;
}

} // namespace solbargo
