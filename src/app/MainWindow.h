#pragma once

#include "app/Page.h"
#include "basket/BasketLine.h"
#include "basket/OrderHistory.h"
#include "basket/OrderMail.h"
#include "common/DeploymentSettings.h"
#include "server/proxy/RemoteCalls.h"
#include "server/wire/Failure.h"

#include <QWidget>

#include <exception>
#include <functional>
#include <memory>

namespace solbargo {

class ArticleDetailPage;
class BasketStore;
class CategoryLists;
class PhotoCache;
class Reordering;
class SavedArticleLists;
class SearchResultsPage;
class HistoryPage;
class OrderHistory;
class LocalDatabase;
class ArticleListPage;
class Basket;
class BasketPage;
class Catalogue;
class CategoriesPage;
class DeliveryAddresses;
class LoginPage;
class MessageDialogs;
class OrderPreviewPage;
class OrderSending;
class PageStack;
class ShowroomDirections;
class SignIn;
class TClientModule2;

// The application's one window: the pages on a page stack, wired to the state of the
// sign-in, the catalogue, the basket and the order. Remote calls run in the background;
// their outcomes come back here as signals of that state.
class MainWindow final : public QWidget {
    Q_OBJECT

public:
    explicit MainWindow(DeploymentSettings settings, QWidget *parent = nullptr);
    ~MainWindow() override;

    // The data module, made after the window; nothing reaches the server before it is set.
    void setClientModule(TClientModule2 *module);

    MessageDialogs &dialogs() { return *m_dialogs; }
    void setDialogs(std::unique_ptr<MessageDialogs> dialogs);

    Page currentPage() const;
    // True while a remote call started by the window has not handed its outcome back.
    bool remoteCallsRunning() const { return m_calls.running(); }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void applyStyle();
    // The pages other than the login page, wired, and the local database: made once the
    // login page has been painted (or at once when a sign-in is asked for first), so that
    // the window is on screen that much sooner.
    void buildRemainingPages();
    void wireLoginPage();
    void wireSignIn();
    void wireCatalogue();
    void wireBasket();
    void wireOrder();
    void wireHistory();
    void wireCatalogueSearch();

    void showPage(Page page);
    // Slides to the page, then runs `then` (at once when the slide is refused).
    void slideTo(Page page, std::function<void()> then = {});
    void goBack();

    void refreshArticles();
    void openDetail(DetailOrigin origin, const BasketLine &article, int basketLine);
    void addToBasket(int quantity);
    void leaveDetail();
    void openBasket();
    void prepareOrder();
    // Asks first when an earlier send of this order may have gone.
    void sendOrder(const QString &sender);
    void startSending(const QString &sender);
    void orderSent();
    // Keeps the order being sent in the account's history.
    void recordOrder(PastOrder::State state);
    void openHistory();
    void reorder(qint64 orderId);
    void searchCatalogue(const QString &typed);
    // Back to the login page, the login kept; the session and the password forgotten, the
    // basket saved for its account (or, for a guest, carried to the next sign-in).
    void signOut();

    void openLocalDatabase();
    // The signed-in account's saved basket, which then follows every change of it.
    void restoreBasket();
    void saveBasket();

    void showError(const Failure &failure);
    void showError(std::exception_ptr error);
    // The one way to connect a handler: whatever it throws is shown as an error and never
    // reaches Qt's event loop.
    template <typename Sender, typename Signal, typename Handler>
    void on(Sender *sender, Signal signal, Handler handler);

    DeploymentSettings m_settings;
    std::unique_ptr<MessageDialogs> m_dialogs;
    RemoteCalls m_calls;
    std::unique_ptr<LocalDatabase> m_database;
    std::unique_ptr<BasketStore> m_basketStore;
    std::unique_ptr<OrderHistory> m_orderHistory;
    std::unique_ptr<SavedArticleLists> m_savedLists;
    std::unique_ptr<PhotoCache> m_photoCache;
    // The account whose basket is shown and saved; empty before a sign-in.
    QString m_basketAccount;

    SignIn *m_signIn;
    Catalogue *m_catalogue;
    Basket *m_basket;
    DeliveryAddresses *m_addresses;
    OrderSending *m_orderSending;
    ShowroomDirections *m_directions;
    CategoryLists *m_catalogueSearch;
    Reordering *m_reordering;

    PageStack *m_pageStack;
    LoginPage *m_loginPage;
    CategoriesPage *m_categoriesPage = nullptr;
    ArticleListPage *m_articleListPage = nullptr;
    SearchResultsPage *m_searchResultsPage = nullptr;
    ArticleDetailPage *m_articleDetailPage = nullptr;
    BasketPage *m_basketPage = nullptr;
    HistoryPage *m_historyPage = nullptr;
    OrderPreviewPage *m_orderPreviewPage = nullptr;
    // Where the order preview goes back to: the basket, or the history for a past order.
    Page m_previewOrigin = Page::Basket;

    bool m_painted = false;
    std::function<void()> m_afterSlide;
    // A guest's lines, to be added to the basket of whoever signs in next.
    std::vector<BasketLine> m_carriedLines;
    DetailOrigin m_detailOrigin = DetailOrigin::ArticleList;
    int m_detailBasketLine = -1;
    BasketLine m_detailArticle;
    quint64 m_detailPhotoRequest = 0;
    OrderMail m_order;
};

} // namespace solbargo
