// An order whose answer was lost may have gone. For ten minutes, on the window's clock that
// the test moves on, a new send of it is asked about first: "Non" sends nothing, and the
// question still comes after the window is started again. Once the ten minutes are over it
// goes without a question, and "Mes commandes" then says "envoyée", not "peut-être envoyée".

#include "FaultyServerProcess.h"
#include "tests/app/DemoWindow.h"

#include <QListWidget>
#include <QTest>

#include <memory>

using namespace solbargo;

namespace {

const QString MaybeSent =
    QStringLiteral("La commande a peut-être été envoyée. Vérifiez auprès de votre commercial avant de la renvoyer.");
const QString AskedAgain = QStringLiteral("Cette commande a peut-être déjà été envoyée. L'envoyer quand même ?");
const QString Sent = QStringLiteral("Mail envoyé avec succès");

} // namespace

class MaybeSentTest : public QObject {
    Q_OBJECT

public:
    static void initMain() { findTheBrowserPlugin(); }

private slots:
    void initTestCase();
    void askedForTenMinutesAcrossARestartThenSent();

private:
    // A window as a user starts it, on the test's clock.
    void openWindow();
    // Types the sender and taps the send button; the first dialog that came.
    ScriptedDialogs::Shown send();
    // The first line of "Mes commandes", from the categories page.
    QString lastOrderLine();
    QStringList outbox() const;

    std::unique_ptr<demo::test::DemoServerProcess> m_server;
    std::unique_ptr<FaultyServerProcess> m_faulty;
    QTemporaryDir m_home;
    QDateTime m_now = QDateTime::currentDateTime();
    std::unique_ptr<DemoWindow> m_window;
};

void MaybeSentTest::initTestCase()
{
    QVERIFY(m_home.isValid());
    useHomeFolder(m_home.path());
    m_server = std::make_unique<demo::test::DemoServerProcess>(demo::test::sharedServerArguments());
    m_faulty = std::make_unique<FaultyServerProcess>(m_server->port());
}

void MaybeSentTest::openWindow()
{
    m_window.reset();
    m_window = std::make_unique<DemoWindow>(demoSettings(m_faulty->port()));
    m_window->window().setClock([this] { return m_now; });
    m_window->signIn(QStringLiteral("rbs-achats"), QStringLiteral("Fibre2024"));
    QCOMPARE(m_window->page(), Page::Categories);
}

ScriptedDialogs::Shown MaybeSentTest::send()
{
    m_window->type("senderEmailEdit", QStringLiteral("acheteur@client.example"));
    m_window->dialogs().shown.clear();
    m_window->tap("sendButton");
    [&] { QVERIFY(m_window->settle()); }();
    return m_window->dialogs().shown.value(0);
}

QString MaybeSentTest::lastOrderLine()
{
    m_window->tap("historyLink");
    [&] { QCOMPARE(m_window->page(), Page::History); }();
    auto *list = m_window->find<QListWidget>("pastOrderList");
    const QString line = list->count() > 0 ? list->item(0)->text() : QString();
    m_window->backToCategories();
    return line;
}

QStringList MaybeSentTest::outbox() const
{
    return QDir(m_server->outboxPath()).entryList({QStringLiteral("*.eml")}, QDir::Files, QDir::Name);
}

void MaybeSentTest::askedForTenMinutesAcrossARestartThenSent()
{
    const QDateTime lost = m_now;
    openWindow();
    QVERIFY(m_window->chooseCategory(Category::NetworkCable));
    QVERIFY(m_window->addToBasket(m_window->shownReferences().value(0), 2));
    m_window->openBasket();
    m_window->order();
    QCOMPARE(m_window->page(), Page::OrderPreview);

    // The request reaches the server, the answer is cut: the mail went, the window cannot know.
    m_faulty->setFault(QStringLiteral("EmailSmtp"), QStringLiteral("cut"));
    const QStringList before = outbox();
    QCOMPARE(send().text, MaybeSent);
    m_faulty->clearFaults();
    const QStringList afterLost = outbox();

    // Nine minutes later: asked, and "Non" sends nothing.
    m_now = lost.addSecs(9 * 60);
    const ScriptedDialogs::Shown question = send();
    QCOMPARE(question.text, AskedAgain);
    QCOMPARE(question.kind, MessageKind::Question);
    m_window->dialogs().answer(QMessageBox::No);
    QVERIFY(m_window->settle());
    QCOMPARE(outbox(), afterLost);
    QCOMPARE(m_window->page(), Page::OrderPreview);

    // Started again: "Mes commandes" says it may have gone, and a send is still asked about.
    openWindow();
    QVERIFY2(lastOrderLine().contains(QStringLiteral("peut-être envoyée")), qPrintable(lastOrderLine()));
    m_now = lost.addSecs(10 * 60 - 1);
    m_window->openBasket();
    m_window->order();
    QCOMPARE(m_window->page(), Page::OrderPreview);
    QCOMPARE(send().text, AskedAgain);
    m_window->dialogs().answer(QMessageBox::No);
    QVERIFY(m_window->settle());
    QCOMPARE(outbox(), afterLost);

    // Ten minutes after the lost answer: sent without a question, and told so.
    m_now = lost.addSecs(10 * 60);
    QCOMPARE(send().text, Sent);
    QCOMPARE(outbox().size(), afterLost.size() + 1);
    QCOMPARE(afterLost.size(), before.size() + 1);
    m_window->backToCategories();
    const QString line = lastOrderLine();
    QVERIFY2(line.contains(QStringLiteral("envoyée")) && !line.contains(QStringLiteral("peut-être")), qPrintable(line));
}

QTEST_MAIN(MaybeSentTest)
#include "MaybeSentTest.moc"
