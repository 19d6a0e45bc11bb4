// Orders written while the server is out of reach, against the real demo server behind the
// faulty one: kept as waiting, sent once the server answers, exactly once (the demo server's
// outbox is the judge), also when the window is killed in the middle of the send and started
// again; a waiting order put back into the basket, or cancelled.

#include "FaultyServerProcess.h"
#include "app/list/ItemListView.h"
#include "app/pages/ItemLayouts.h"
#include "tests/app/DemoWindow.h"

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QTest>

#include <memory>

using namespace solbargo;

namespace {

const QString Waiting = QStringLiteral("Commande en attente d'envoi : elle partira dès que le serveur répondra.");
const QString Sender = QStringLiteral("acheteur@client.example");
const char *const ChildWindow = "--signed-in-window";

} // namespace

class WaitingOrdersTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup() { m_window.reset(); }
    void anOrderWrittenOfflineGoesOnceTheServerAnswers();
    void killedInTheMiddleOfASendThenStartedAgain();
    void aWaitingOrderIsPutBackIntoTheBasketOrCancelled();

private:
    void openWindow();
    // From the categories page, with the server out of reach: an article of the kept list
    // ordered and sent; the order's number.
    QString orderWhileAway(int quantity);
    // The lines of "Mes commandes", then back to the categories page.
    QStringList orderLines();
    // Opens the order of that line of "Mes commandes".
    void openOrder(int row);
    QStringList outbox() const;
    QString waitingLink() const;

    std::unique_ptr<demo::test::DemoServerProcess> m_server;
    std::unique_ptr<FaultyServerProcess> m_faulty;
    std::unique_ptr<QTemporaryDir> m_home;
    std::unique_ptr<DemoWindow> m_window;
};

void WaitingOrdersTest::initTestCase()
{
    m_server = std::make_unique<demo::test::DemoServerProcess>(demo::test::sharedServerArguments());
    m_faulty = std::make_unique<FaultyServerProcess>(m_server->port());
}

void WaitingOrdersTest::init()
{
    m_home = std::make_unique<QTemporaryDir>();
    useHomeFolder(m_home->path());
    m_faulty->clearFaults();
    m_faulty->accept();
}

void WaitingOrdersTest::openWindow()
{
    m_window.reset();
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    m_window = std::make_unique<DemoWindow>(demoSettings(m_faulty->port()));
    m_window->signIn(QStringLiteral("rbs-achats"), QStringLiteral("Fibre2024"));
    QCOMPARE(m_window->page(), Page::Categories);
}

QString WaitingOrdersTest::orderWhileAway(int quantity)
{
    // The list is kept as it is shown; the server goes away afterwards.
    if (!m_window->chooseCategory(Category::NetworkCable)
        || !m_window->addToBasket(QStringLiteral("CAB0200"), quantity))
        return {};
    m_faulty->refuse();
    m_window->openBasket();
    m_window->order();
    if (m_window->page() != Page::OrderPreview)
        return {};
    const QString number = m_window->find<QLabel>("orderNumberLabel")->text().section(u' ', 2, 2);
    m_window->type("senderEmailEdit", Sender);
    m_window->dialogs().shown.clear();
    m_window->tap("sendButton");
    if (!m_window->settle() || m_window->dialogs().shown.value(0).text != Waiting)
        return {};
    m_window->dialogs().shown.clear();
    return number;
}

QStringList WaitingOrdersTest::orderLines()
{
    m_window->backToCategories();
    m_window->tap("historyLink");
    QStringList lines;
    auto *list = m_window->find<QListWidget>("pastOrderList");
    for (int row = 0; row < list->count(); ++row)
        lines << list->item(row)->text().replace(u'\n', u' ');
    m_window->backToCategories();
    return lines;
}

void WaitingOrdersTest::openOrder(int row)
{
    m_window->backToCategories();
    m_window->tap("historyLink");
    auto *list = m_window->find<QListWidget>("pastOrderList");
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
}

QStringList WaitingOrdersTest::outbox() const
{
    return testing::mailFiles(m_server->outboxPath());
}

QString WaitingOrdersTest::waitingLink() const
{
    auto *link = m_window->find<QLabel>("waitingOrdersLink");
    return link->isVisible() ? link->text() : QString();
}

void WaitingOrdersTest::anOrderWrittenOfflineGoesOnceTheServerAnswers()
{
    openWindow();
    const QStringList before = outbox();
    const QString number = orderWhileAway(2);
    QVERIFY(!number.isEmpty());
    QCOMPARE(m_window->page(), Page::Categories);
    QCOMPARE(m_window->basketList()->items().count(), 0);
    QCOMPARE(waitingLink(), QStringLiteral("1 commande(s) en attente"));
    QVERIFY2(orderLines().value(0).contains(QStringLiteral("en attente d'envoi")), qPrintable(orderLines().value(0)));
    openOrder(0);
    QCOMPARE(m_window->page(), Page::OrderPreview);
    QVERIFY(m_window->find<QLabel>("sentOnLabel")->text().startsWith(QStringLiteral("En attente depuis le ")));
    QVERIFY(m_window->find("putBackButton")->isVisible());
    QVERIFY(m_window->find("cancelWaitingButton")->isVisible());
    QVERIFY(m_window->find("reorderButton")->isHidden());
    QCOMPARE(outbox(), before);

    // The server is back: the next call it answers sends the order, and the buyer is told.
    m_faulty->accept();
    m_window->backToCategories();
    QVERIFY(m_window->chooseCategory(Category::NetworkCable));
    QVERIFY(QTest::qWaitFor([&] { return !m_window->dialogs().shown.isEmpty(); }, 10'000));
    QCOMPARE(m_window->dialogs().shown.first().text,
             QStringLiteral("La commande n° %1, qui attendait le serveur, est partie : mail envoyé avec succès.")
                 .arg(number));
    const auto mail = testing::onlyNewMail(m_server->outboxPath(), before);
    QVERIFY(mail);
    const QString subject = testing::Mime::decodeWords(mail->headers.at(QStringLiteral("subject")));
    QVERIFY2(subject.endsWith(QStringLiteral("n° %1 — prix du %2")
                                  .arg(number, QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")))),
             qPrintable(subject));
    QCOMPARE(mail->headers.at(QStringLiteral("from")), Sender);

    m_window->backToCategories();
    QCOMPARE(waitingLink(), QString());
    QVERIFY(orderLines().value(0).contains(QStringLiteral("· envoyée")));
    // Later answers of the server send nothing more.
    QVERIFY(m_window->chooseCategory(Category::FibreOptics));
    QVERIFY(m_window->settle());
    QCOMPARE(outbox().size(), before.size() + 1);
}

void WaitingOrdersTest::killedInTheMiddleOfASendThenStartedAgain()
{
    openWindow();
    const QStringList before = outbox();
    const QString number = orderWhileAway(3);
    QVERIFY(!number.isEmpty());
    m_window.reset();

    // Started again while the server answers slowly: the order is handed over, the mail goes,
    // and the window is killed before the answer arrives.
    m_faulty->accept();
    m_faulty->setFault(QStringLiteral("EmailSmtp"), QStringLiteral("trickle"));
    QProcess window;
    window.setProcessChannelMode(QProcess::ForwardedChannels);
    window.start(QCoreApplication::applicationFilePath(),
                 {QString::fromLatin1(ChildWindow), m_home->path(), QString::number(m_faulty->port())});
    QVERIFY(window.waitForStarted());
    QVERIFY(QTest::qWaitFor([&] { return outbox().size() == before.size() + 1; }, 60'000));
    window.kill();
    QVERIFY(window.waitForFinished());
    m_faulty->clearFaults();

    // Started once more: the order may have gone, it is said so, and it never goes again.
    openWindow();
    QCOMPARE(m_window->dialogs().shown.value(0).kind, MessageKind::Error);
    QCOMPARE(m_window->dialogs().shown.value(0).text,
             QStringLiteral("L'envoi de la commande n° %1 a été interrompu : elle a peut-être été envoyée. Vérifiez "
                            "auprès de votre commercial avant de la renvoyer.")
                 .arg(number));
    m_window->dialogs().answer(QMessageBox::Ok);
    QCOMPARE(waitingLink(), QString());
    QVERIFY2(orderLines().value(0).contains(QStringLiteral("peut-être envoyée")), qPrintable(orderLines().value(0)));
    QVERIFY(m_window->chooseCategory(Category::NetworkCable));
    QVERIFY(m_window->settle());
    QTest::qWait(500);
    QCOMPARE(outbox().size(), before.size() + 1);
}

void WaitingOrdersTest::aWaitingOrderIsPutBackIntoTheBasketOrCancelled()
{
    openWindow();
    const QStringList before = outbox();
    QVERIFY(!orderWhileAway(4).isEmpty());
    m_faulty->accept();
    m_window->backToCategories();
    QVERIFY(m_window->chooseCategory(Category::NetworkCable));
    QVERIFY(!orderWhileAway(5).isEmpty());
    QCOMPARE(waitingLink(), QStringLiteral("1 commande(s) en attente"));

    // Back into the basket: the lines as ordered, the order gone from the list.
    openOrder(0);
    m_window->tap("putBackButton");
    QCOMPARE(m_window->page(), Page::Basket);
    ItemListModel &lines = m_window->basketList()->items();
    QCOMPARE(lines.count(), 1);
    QCOMPARE(lines.item(0).text(BasketPart::Reference), QStringLiteral("CAB0200"));
    QCOMPARE(lines.item(0).text(BasketPart::QuantityText), QStringLiteral("Qté: 5"));
    m_window->backToCategories();
    QCOMPARE(waitingLink(), QString());

    // Cancelled: asked first, then never sent.
    QVERIFY(!orderWhileAway(1).isEmpty());
    openOrder(0);
    m_window->tap("cancelWaitingButton");
    QVERIFY(m_window->dialogs().shown.value(0).text.startsWith(QStringLiteral("Annuler la commande en attente n° ")));
    m_window->dialogs().answer(QMessageBox::Yes);
    QCOMPARE(m_window->page(), Page::History);
    // Only the first order, which went when it could.
    QCOMPARE(m_window->find<QListWidget>("pastOrderList")->count(), 1);
    m_faulty->accept();
    m_window->backToCategories();
    QVERIFY(m_window->chooseCategory(Category::NetworkCable));
    QVERIFY(m_window->settle());
    QCOMPARE(outbox().size(), before.size() + 1);
}

// Run again by the test with ChildWindow: a window signed in as the buyer, until killed.
int runSignedInWindow(const QString &home, int port)
{
    useHomeFolder(home);
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    DemoWindow window(demoSettings(port));
    window.signIn(QStringLiteral("rbs-achats"), QStringLiteral("Fibre2024"));
    return QCoreApplication::exec();
}

int main(int argc, char **argv)
{
    findTheBrowserPlugin();
    QApplication app(argc, argv);
    if (app.arguments().value(1) == QLatin1String(ChildWindow))
        return runSignedInWindow(app.arguments().value(2), app.arguments().value(3).toInt());
    WaitingOrdersTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "WaitingOrdersTest.moc"
