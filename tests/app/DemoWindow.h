#pragma once

#include "ScriptedDialogs.h"
#include "app/MainWindow.h"
#include "app/Pictures.h"
#include "catalogue/Category.h"
#include "server/proxy/TClientModule2.h"
#include "tests/demo-server/DemoServerProcess.h"
#include "tests/support/MimeMessage.h"

#include <QCoreApplication>
#include <QObject>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>
#include <optional>

class QWebEnginePage;

namespace solbargo {
class ItemListView;
}

// The window as a user starts it, connected to a server, with its dialogs answered by the
// test. Everything here is done as a person does it: with taps and keys on the controls,
// found by their names, and by reading what the window shows.
class DemoWindow {
public:
    static constexpr const char *SheetFolder = "https://www.site.test/documents/Fiches techniques/";

    // Shown and exposed when made.
    explicit DemoWindow(int serverPort);
    explicit DemoWindow(const solbargo::DeploymentSettings &settings);
    ~DemoWindow();

    solbargo::MainWindow &window() { return *m_window; }
    ScriptedDialogs &dialogs() { return *m_dialogs; }
    solbargo::Page page() const { return m_window->currentPage(); }

    // The control of that name; the test fails at once when there is none.
    template <typename T = QWidget> T *find(const char *name) const
    {
        T *found = m_window->findChild<T *>(QLatin1String(name));
        if (!found)
            qFatal("no control named %s", name);
        return found;
    }
    void tap(const char *name);
    void tap(QWidget *widget);
    // Types into the field of that name what it holds now replaced.
    void type(const char *field, const QString &text);

    // Until no remote call runs and no page slides; false after the time limit.
    [[nodiscard]] bool settle(int timeoutMs = 30'000);

    // Types the login and password, taps "Se Connecter" and waits for the outcome (the
    // addresses fetched after a customer's sign-in included).
    void signIn(const QString &login, const QString &password);
    void continueAsGuest();
    // From wherever the window is, back to the categories page with the Escape key.
    void backToCategories();
    // Taps a category's tile and waits until its list is shown.
    [[nodiscard]] bool chooseCategory(solbargo::Category category);
    // Waits until the list's indicator has stopped.
    [[nodiscard]] bool waitForList();

    solbargo::ItemListView *articleList() const;
    solbargo::ItemListView *basketList() const;
    // The references the article list shows, in order.
    QStringList shownReferences() const;
    // Position of the article of that reference among the shown ones, -1 when not shown.
    int indexOf(const QString &reference) const;
    // Taps an item at a point of the item (offset from its top left corner).
    void tapItem(solbargo::ItemListView *list, int index, QPoint offset);
    void tapArticle(int index, QPoint offset) { tapItem(articleList(), index, offset); }

    // From the shown article list: taps the article's basket icon, sets the quantity on the
    // detail page and taps "AJOUTER AU PANIER"; true when back on the article list.
    [[nodiscard]] bool addToBasket(const QString &reference, int quantity);
    // Taps the basket button of the categories page.
    void openBasket();
    // Taps "COMMANDER" on the basket page and waits while the basket is checked against the
    // catalogue: then the preview, or a question, is shown.
    void order();
    // The text the order preview shows once its document is in; empty without a preview.
    // A document shown before may stay in the view until the next one is in: `awaited` names
    // a text of the one expected.
    QString previewText(const QString &awaited = {});
    // The session the window's calls go in; empty when it holds none.
    QString sessionId() const { return m_module->DSRestConnection1.SessionID(); }

private:
    std::unique_ptr<solbargo::TClientModule2> m_module;
    std::unique_ptr<solbargo::MainWindow> m_window; // goes first: it waits for its calls
    ScriptedDialogs *m_dialogs = nullptr;
};

// Settings of a window that talks to the demo server on that port.
solbargo::DeploymentSettings demoSettings(int serverPort);

// The text a browser page shows once a whole order document, holding `awaited`, is in it.
QString shownText(QWebEnginePage *page, const QString &awaited = {});

// The window keeps its remembered login and its saved baskets in the user's folders: a test
// gives it folders of its own there, not the person's who runs it.
void useHomeFolder(const QString &path);

// Types the text key by key, accented letters included.
void typeInto(QWidget *field, const QString &text);

// A loopback port where nothing listens.
int unusedLoopbackPort();

// Where the parts of the list items are tapped, from an item's top left corner.
namespace tapAt {
inline const QPoint ArticlePhoto{50, 70};
inline const QPoint ArticleSheet{295, 70};
inline const QPoint ArticleBasket{230, 70};
inline const QPoint ArticleDesignation{200, 20};
inline const QPoint BasketDelete{300, 40};
inline const QPoint BasketQuantity{20, 68};
} // namespace tapAt

// The order preview's browser plugin is built beside the application, not beside the tests.
inline void findTheBrowserPlugin()
{
    QCoreApplication::addLibraryPath(QStringLiteral(SOLBARGO_PLUGIN_DIR));
}

// What the window tests against the demo server share: one server for the program, and for
// each test a home folder of its own (the remembered login and the saved baskets go there)
// and a window in French. A test class derives from it and declares its own test slots.
class DemoFixture : public QObject {
    Q_OBJECT

public:
    static void initMain() { findTheBrowserPlugin(); }

private slots:
    void initTestCase() { startServer(); }
    void init();
    void cleanup() { closeWindow(); }

protected:
    void startServer();
    // A window as a user starts it, in this test's home folder.
    void openWindow();
    void closeWindow();

    // The mail files of the server's outbox, by name.
    QStringList outbox() const;
    // The one mail that arrived since `before` was taken; none when there is not exactly one.
    std::optional<solbargo::testing::Mime> onlyNewMail(const QStringList &before) const;

    std::unique_ptr<QTemporaryDir> m_home;
    std::unique_ptr<solbargo::demo::test::DemoServerProcess> m_server;
    std::unique_ptr<DemoWindow> m_window;
};
