#pragma once

#include "app/Page.h"
#include "app/dialogs/MessageDialogs.h"
#include "basket/BasketLine.h"
#include "common/DeploymentSettings.h"
#include "server/wire/Failure.h"

#include <QWidget>

#include <exception>
#include <functional>
#include <memory>

namespace solbargo {

class AppState;
class ArticleDetailPage;
class ArticleListPage;
class BasketPage;
class CategoriesPage;
class HistoryPage;
class LoginPage;
class OrderPreviewPage;
class PageStack;
class SearchResultsPage;
class TClientModule2;

// The application's one window: the pages on a page stack, each page's wishes wired to the
// class that owns the flow (sign-in, catalogue, baskets, checkout, reorder) and their
// outcomes back to the pages. The window holds no rule of those flows.
class MainWindow final : public QWidget {
    Q_OBJECT

public:
    explicit MainWindow(DeploymentSettings settings, QWidget *parent = nullptr);
    ~MainWindow() override;

    // The data module, made after the window; nothing reaches the server before it is set.
    void setClientModule(TClientModule2 *module);

    MessageDialogs &dialogs() { return *m_dialogs; }
    void setDialogs(std::unique_ptr<MessageDialogs> dialogs) { m_dialogs = std::move(dialogs); }

    Page currentPage() const;
    // True while a remote call started by the window has not handed its outcome back.
    bool remoteCallsRunning() const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    // The pages other than the login page, wired, and the local database: made once the
    // login page has been painted (or at once when a sign-in is asked for first), so that
    // the window is on screen that much sooner.
    void buildRemainingPages();
    void wireLoginPage();
    void wireSignIn();
    void wireCatalogue();
    void wireDetail();
    void wireBasket();
    void wireOrder();
    void wireHistory();
    void wireCatalogueSearch();

    void showPage(Page page);
    // Slides to the page, then runs `then` (at once when the slide is refused).
    void slideTo(Page page, std::function<void()> then = {});
    void goBack();

    void refreshArticles();
    void openDetail(DetailOrigin origin, const BasketLine &article, int basketLine = -1);
    void leaveDetail();
    void openBasket();
    void prepareOrder();
    void openHistory();
    // Back to the login page, the login kept; the session and the password forgotten, the
    // basket saved for its account (or, for a guest, carried to the next sign-in).
    void signOut();

    void showError(const Failure &failure);
    void showError(std::exception_ptr error);
    // The one way to connect a handler: whatever it throws is shown as an error and never
    // reaches Qt's event loop.
    template <typename Sender, typename Signal, typename Handler>
    void on(Sender *sender, Signal signal, Handler handler);
    // What a flow reports going wrong: the server's own words as a plain message, any other
    // failure as an error.
    template <typename Flow> void showProblemsOf(Flow *flow);

    DeploymentSettings m_settings;
    std::unique_ptr<MessageDialogs> m_dialogs;
    std::unique_ptr<AppState> m_state;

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
};

} // namespace solbargo
