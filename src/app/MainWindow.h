#pragma once

#include "app/Shell.h"
#include "basket/BasketLine.h"
#include "common/DeploymentSettings.h"
#include "server/wire/Failure.h"

#include <QDateTime>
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
class NoteLabel;
class OrderFlow;
class QuickOrderFlow;
class QuickOrderPage;
class OrderPreviewPage;
class PageStack;
class SearchResultsPage;
class TClientModule2;

// The application's one window: the pages on a page stack, each page's wishes wired to the
// class that owns the flow (sign-in, catalogue, baskets, checkout, reorder) and their
// outcomes back to the pages. The window holds no rule of those flows.
class MainWindow final : public QWidget, public Shell {
    Q_OBJECT

public:
    explicit MainWindow(DeploymentSettings settings, QWidget *parent = nullptr);
    ~MainWindow() override;

    // The data module, made after the window; nothing reaches the server before it is set.
    void setClientModule(TClientModule2 *module);

    void setDialogs(std::unique_ptr<MessageDialogs> dialogs) { m_dialogs = std::move(dialogs); }
    // The clock the ten minutes of the "maybe sent" question are counted on; a test moves it.
    void setClock(std::function<QDateTime()> clock);

    Page currentPage() const override;
    void showPage(Page page) override;
    void slideTo(Page page, std::function<void()> then = {}) override;
    MessageDialogs &dialogs() override { return *m_dialogs; }
    void showError(const Failure &failure) override;
    // True while a remote call started by the window has not handed its outcome back.
    bool remoteCallsRunning() const;

protected:
    void resizeEvent(QResizeEvent *event) override;
    // The size and place the user left the window at are kept for the next start.
    void closeEvent(QCloseEvent *event) override;

private:
    // The pages other than the login page, wired, and the local database: made once the
    // login page has been painted (or at once when a sign-in is asked for first), so that
    // the window is on screen that much sooner.
    void buildRemainingPages();
    // Back to the size, place and maximised state of the last close; on the first start, or
    // when that place is on no screen any more, at the first position.
    void restorePlacement();
    void wireLoginPage();
    void wireSignIn();
    void wireCatalogue();
    void wireDetail();
    void wireCatalogueSearch();

    void goBack();
    // Into the search field of the page shown, or of the categories page where it has none.
    void focusSearch();

    void refreshArticles();
    void openDetail(DetailOrigin origin, const BasketLine &article, int basketLine = -1);
    void leaveDetail();
    // Back to the login page, the login kept; the session and the password forgotten, the
    // basket saved for its account (or, for a guest, carried to the next sign-in).
    void signOut();

    // Handlers connected for the window itself.
    template <typename Sender, typename Signal, typename Handler>
    void on(Sender *sender, Signal signal, Handler handler)
    {
        Shell::on(this, sender, signal, std::move(handler));
    }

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
    OrderFlow *m_orderFlow = nullptr;
    QuickOrderPage *m_quickOrderPage = nullptr;
    QuickOrderFlow *m_quickOrderFlow = nullptr;
    NoteLabel *m_note;
};

} // namespace solbargo
