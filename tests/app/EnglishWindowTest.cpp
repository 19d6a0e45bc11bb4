// The window in English, as a user whose language is English sees it: its pages, its list
// items, its questions and Qt's own buttons. The order it sends stays French
// (tests/translations).
#include "DemoWindow.h"
#include "app/Translations.h"
#include "app/dialogs/MessageBoxDialogs.h"
#include "app/list/ItemListView.h"
#include "app/pages/ItemLayouts.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

using namespace solbargo;

// Takes the server start from DemoFixture but declares its own init() and cleanup(). Qt Test calls
// these by name, so the versions here run in place of the base ones, and a step added to the base
// versions has to be repeated here.
class EnglishWindowTest : public DemoFixture {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void signInPageAndItsErrorInEnglish();
    void pagesListAndQuestionInEnglish();
    void messageBoxAndQtButtonsInEnglish();

private:
    QString text(const char *name) const { return m_window->find<QLabel>(name)->text(); }
    QString buttonText(const char *name) const { return m_window->find<QAbstractButton>(name)->text(); }
};

void EnglishWindowTest::init()
{
    // Comes before openWindow(), so the pages are built with the English texts already installed.
    // openWindow() still sets the default locale to French, so the language checked here comes
    // from the translations alone.
    QVERIFY(installTranslations(QStringLiteral("en"), QStringLiteral(SOLBARGO_APP_DIR "/translations")));
    m_home = std::make_unique<QTemporaryDir>();
    useHomeFolder(m_home->path());
    openWindow();
}

void EnglishWindowTest::cleanup()
{
    closeWindow();
    // The installed language belongs to the whole process, so French is put back once the window
    // that used English is gone.
    installTranslations(QStringLiteral("fr"), QStringLiteral(SOLBARGO_APP_DIR "/translations"));
}

void EnglishWindowTest::signInPageAndItsErrorInEnglish()
{
    QCOMPARE(m_window->page(), Page::Login);
    QCOMPARE(buttonText("signInButton"), QStringLiteral("Sign in"));
    QCOMPARE(text("guestLink"), QStringLiteral("Continue without an account"));
    QCOMPARE(text("becomeCustomerLink"), QStringLiteral("I would like to become a customer"));
    QCOMPARE(m_window->find<QLineEdit>("passwordEdit")->placeholderText(), QStringLiteral("Password"));

    m_window->signIn(QStringLiteral("rbs-achats"), QStringLiteral("not the password"));
    // The refused sign-in must give exactly one message and leave the login page in place.
    QCOMPARE(m_window->dialogs().shown.size(), 1);
    QCOMPARE(m_window->dialogs().shown.first().text, QStringLiteral("The login or password is wrong"));
    QCOMPARE(m_window->page(), Page::Login);
}

void EnglishWindowTest::pagesListAndQuestionInEnglish()
{
    m_window->signIn(QStringLiteral("rbs-achats"), QStringLiteral("Fibre2024"));
    QCOMPARE(m_window->page(), Page::Categories);
    QCOMPARE(text("historyLink"), QStringLiteral("My orders"));
    QCOMPARE(text("quickOrderLink"), QStringLiteral("Quick order"));
    QCOMPARE(text("signOutLink"), QStringLiteral("Sign out"));

    QVERIFY(m_window->chooseCategory(Category::NetworkCable));
    QCOMPARE(text("categoryTitleLabel"), QStringLiteral("Network cable"));
    // value(0) gives an empty string for an empty list, where first() would be invalid, so the
    // check below can report it.
    const QString reference = m_window->shownReferences().value(0);
    QVERIFY(!reference.isEmpty());
    const ListItem article = m_window->articleList()->items().item(0);
    // Only the label is compared, since the amount after it depends on the catalogue.
    QVERIFY2(article.text(ArticlePart::UnitPrice).startsWith(QStringLiteral("Unit price: ")),
             qPrintable(article.text(ArticlePart::UnitPrice)));

    QVERIFY(m_window->addToBasket(reference, 2));
    // The window is back on the article list by now. The button is still found, because find()
    // searches all of the window's children, whether or not their page is showing.
    QCOMPARE(buttonText("addToBasketButton"), QStringLiteral("ADD TO BASKET"));
    m_window->openBasket();
    QCOMPARE(m_window->page(), Page::Basket);
    // Two pieces of a single article were added, and the label says 1: it counts articles, not
    // pieces.
    QCOMPARE(text("basketCountLabel"), QStringLiteral("1 item in the basket"));
    QVERIFY2(text("basketTotalLabel").startsWith(QStringLiteral("Total excl. VAT: ")),
             qPrintable(text("basketTotalLabel")));
    QCOMPARE(buttonText("orderButton"), QStringLiteral("ORDER"));

    m_window->tap("emptyBasketButton");
    // A count of one also shows that signing in, browsing and filling the basket raised no dialog
    // of their own.
    QCOMPARE(m_window->dialogs().shown.size(), 1);
    QCOMPARE(m_window->dialogs().shown.first().text, QStringLiteral("Delete the basket?"));
}

// The real message box: its title is the window's, its buttons Qt's, both in English.
void EnglishWindowTest::messageBoxAndQtButtonsInEnglish()
{
    QWidget window;
    window.show();
    MessageBoxDialogs dialogs(&window);
    bool answered = false;
    dialogs.ask(QStringLiteral("Delete the basket?"), [&](bool) { answered = true; });
    QMessageBox *box = nullptr;
    // The box is looked up again on each attempt, and `box` keeps the one found for the checks
    // that follow.
    QTRY_VERIFY((box = window.findChild<QMessageBox *>()) && box->isVisible());
    // Button texts may carry an "&" marking the shortcut letter, as in "&Yes", so it is removed
    // before comparing.
    QCOMPARE(box->button(QMessageBox::Yes)->text().remove(u'&'), QStringLiteral("Yes"));
    QCOMPARE(box->button(QMessageBox::No)->text().remove(u'&'), QStringLiteral("No"));
    QTest::mouseClick(box->button(QMessageBox::No), Qt::LeftButton);
    QTRY_VERIFY(answered);
    // The first box must be gone before the next is requested, or findChild() could return the old
    // one.
    QTRY_VERIFY(!window.findChild<QMessageBox *>());

    dialogs.tell(MessageKind::Error, QStringLiteral("The server does not answer."));
    QTRY_VERIFY((box = window.findChild<QMessageBox *>()) && box->isVisible());
    QCOMPARE(box->windowTitle(), QStringLiteral("Error"));
    QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
    QTRY_VERIFY(!window.findChild<QMessageBox *>());
}

QTEST_MAIN(EnglishWindowTest)
#include "EnglishWindowTest.moc"
