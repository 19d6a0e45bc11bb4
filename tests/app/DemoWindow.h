#pragma once

#include "DemoServerProcess.h"
#include "MimeMessage.h"
#include "ScriptedDialogs.h"
#include "TClientModule2.h"
#include "TFormMain.h"

#include <QCoreApplication>
#include <QObject>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>
#include <optional>

namespace solbargo {
class ItemListView;
}

// The window as a user starts it, connected to a real demo server, with its dialogs
// answered by the test. Made anew for each test; the server lives for the whole program.
class DemoWindow {
public:
    static constexpr const char *SheetFolder = "https://www.site.test/documents/Fiches techniques/";

    // Shown and exposed when made.
    explicit DemoWindow(int serverPort);
    explicit DemoWindow(const solbargo::DeploymentSettings &settings);
    ~DemoWindow();

    solbargo::TFormMain &form() { return *m_form; }
    solbargo::TClientModule2 &module() { return *m_module; }
    ScriptedDialogs &dialogs() { return *m_dialogs; }

    // Types the login and password and taps "Se Connecter".
    void signIn(const QString &login, const QString &password);
    // Taps a category tile on the categories page and waits until its list is shown.
    [[nodiscard]] bool chooseCategory(const char *circle);
    // Waits until the list's indicator has stopped.
    [[nodiscard]] bool waitForList();

    // The references shown, in order.
    QStringList shownReferences();
    // Position of the item of that reference among the shown ones, -1 when not shown.
    int indexOf(const QString &reference);
    // Taps an object of an item of the article list, at a point inside the object's rectangle.
    void tapItem(int index, QPoint offset);
    void tapItem(solbargo::ItemListView *list, int index, QPoint offset);

    // Waits until the delivery addresses fetched after a customer sign-in are in.
    [[nodiscard]] bool waitForAddresses();
    // From the shown article list: taps the article's basket icon, sets the quantity on the
    // detail page and taps "AJOUTER AU PANIER"; true when back on the article list.
    [[nodiscard]] bool addToBasket(const QString &reference, int quantity);
    // Taps the basket button of the categories page.
    void openBasket();

private:
    std::unique_ptr<solbargo::TClientModule2> m_module;
    std::unique_ptr<solbargo::TFormMain> m_form; // goes first: it waits for its tasks
    ScriptedDialogs *m_dialogs = nullptr;
};

// Settings of a window that talks to the demo server on that port.
solbargo::DeploymentSettings demoSettings(int serverPort);

// Types the text key by key, accented letters included.
void typeInto(QWidget *field, const QString &text);

// A loopback port where nothing listens.
int unusedLoopbackPort();

// What the window tests against the demo server share: a home folder of their own (the
// remembered login goes there), one server for the program, and a window in French made
// anew for each test. A test class derives from it and declares its own test slots.
class DemoFixture : public QObject {
    Q_OBJECT

public:
    static void initMain() { QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts); }

private slots:
    void initTestCase() { startServer(); }
    void init() { openWindow(); }
    void cleanup() { closeWindow(); }

protected:
    void startServer();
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
