// Every way a server can fail, at every point where the window calls it: the window stays
// alive, says what went wrong where a message is due (for a send the server may have acted
// on: that the order may have gone), stops its indicator, keeps what it showed and never
// touches the basket, the reference or the address; once the server is well again, the same
// action works. A server restarted between two calls costs nothing: the session is opened
// again and the action works at once.

#include "FaultyServerProcess.h"
#include "app/list/ItemListView.h"
#include "app/pages/ItemLayouts.h"
#include "app/widgets/ActivityIndicator.h"
#include "app/widgets/ImageView.h"
#include "tests/app/DemoWindow.h"

#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QToolButton>

#include <memory>

using namespace solbargo;

namespace {

constexpr int ConnectTimeoutMs = 1'000;
constexpr int TotalTimeoutMs = 3'000;
// Longest a fault may take to show, time-out included, on a busy machine.
constexpr int SettleMs = TotalTimeoutMs + 7'000;

const QString Login = QStringLiteral("rbs-achats");
const QString Password = QStringLiteral("Fibre2024");
const QString Reference = QStringLiteral("CHANTIER-FAUTE");
const QString Sender = QStringLiteral("acheteur@client.example");

enum class Operation { SignIn, Guest, Catalogue, ListPhoto, DetailPhoto, Addresses, Send };

struct OperationInfo {
    Operation operation;
    const char *name;
    const char *method; // the remote method it calls
    const char *reportedAs; // the operation text of a server error, or nullptr when not reported that way
    bool fetchesDataSets;
    bool fetchesPhoto;
};

const OperationInfo Operations[] = {
    {Operation::SignIn, "sign-in", "Get_ClientArticlesUserNames", "Lecture infos clients erreur", true, false},
    {Operation::Guest, "guest", "Get_ClientArticlesUserNames", "Lecture infos clients erreur", true, false},
    {Operation::Catalogue, "catalogue", "Get_ClientArticlesCatalogueNames", "Lecture Stock Articles erreur", true,
     false},
    {Operation::ListPhoto, "list photo", "GetPhoto", nullptr, false, true},
    {Operation::DetailPhoto, "detail photo", "GetPhoto", nullptr, false, true},
    {Operation::Addresses, "addresses", "GetAddLivraisonNames", "Lecture F_Livraison erreur", true, false},
    {Operation::Send, "sending", "EmailSmtp", nullptr, false, false},
};

// How a fault shows when the window reports it.
enum class Shows {
    Transport, // a short sentence of what to do, the transport's own text in the details
    ServerError, // an HTTP error reply: the server's message under the operation's name
    Undecodable, // a reply that cannot be read: a short sentence, the decoder's text in the details
    Renewed, // a lost session: the window signs in again on its own and the action works
};

struct FaultInfo {
    const char *kind;
    Shows shows;
    QString message; // pattern of the message from its start (for a server error: of the server's part)
    QString details; // pattern of the details part from its start, empty when there is none
    bool forwarded; // the real server did the work before the reply was damaged
};

const QString SessionGone = QLatin1Char('^')
                            + QRegularExpression::escape(QStringLiteral(
                                "The specified session has expired due to inactivity or was an invalid Session ID"));
const QString TooSlow = QStringLiteral("^Le serveur met trop de temps à répondre\\. Réessayez dans un instant\\.$");
const QString Unreadable = QStringLiteral(
    "^Le serveur a envoyé une réponse illisible\\. Réessayez ; si cela se reproduit, prévenez votre commercial\\.$");
const QString NotJson =
    QStringLiteral("^Réponse illisible du serveur pour TServerMethods1\\.%1 : the reply is not JSON");
const QString MaybeSent = QStringLiteral(
    "^La commande a peut-être été envoyée\\. Vérifiez auprès de votre commercial avant de la renvoyer\\.$");

const FaultInfo Faults[] = {
    {"refuse", Shows::Transport,
     QStringLiteral("^Le serveur ne répond pas\\. Vérifiez votre connexion puis réessayez\\.$"),
     QStringLiteral("^Connexion au serveur 127\\.0\\.0\\.1:\\d+ impossible"), false},
    {"silent", Shows::Transport, TooSlow, QStringLiteral("^Le serveur 127\\.0\\.0\\.1:\\d+ n'a pas répondu à temps"),
     false},
    {"trickle", Shows::Transport, TooSlow, QStringLiteral("^Le serveur 127\\.0\\.0\\.1:\\d+ n'a pas répondu à temps"),
     true},
    {"cut", Shows::Transport, QStringLiteral("^La liaison avec le serveur a été coupée\\. Réessayez\\.$"),
     QStringLiteral("^Échange avec le serveur 127\\.0\\.0\\.1:\\d+ interrompu"), true},
    {"html500", Shows::ServerError, QStringLiteral("^<!DOCTYPE html><html>.*Erreur interne"), {}, false},
    {"notjson", Shows::Undecodable, Unreadable, NotJson, false},
    {"truncjson", Shows::Undecodable, Unreadable, NotJson, true},
    {"nosets", Shows::Undecodable, QStringLiteral("^Echec de l'assertion \\(UnitFormMain, ligne \\d+\\)$"), {}, true},
    {"twosets", Shows::Undecodable, QStringLiteral("^Echec de l'assertion \\(UnitFormMain, ligne \\d+\\)$"), {}, true},
    {"corrupt", Shows::Undecodable, Unreadable, QStringLiteral("^Liste de données illisible : .*zlib"), true},
    {"truncpayload", Shows::Undecodable, Unreadable, QStringLiteral("^Liste de données illisible : "), true},
    {"bomb", Shows::Undecodable, Unreadable,
     QStringLiteral("^Liste de données illisible : .*16777216 bytes once inflated"), true},
    {"notpicture", Shows::Undecodable, QString(), {}, true},
    {"huge", Shows::Transport,
     QStringLiteral(
         "^La réponse du serveur est trop volumineuse\\. Si cela se reproduit, prévenez votre commercial\\.$"),
     QStringLiteral("^Réponse du serveur 127\\.0\\.0\\.1:\\d+ trop volumineuse"), false},
    {"expired", Shows::ServerError, SessionGone, {}, false},
    {"restart", Shows::Renewed, {}, {}, false},
};

bool applies(const FaultInfo &fault, const OperationInfo &operation)
{
    const QLatin1String kind(fault.kind);
    if (kind == u"nosets" || kind == u"twosets" || kind == u"corrupt" || kind == u"truncpayload" || kind == u"bomb")
        return operation.fetchesDataSets;
    if (kind == u"notpicture")
        return operation.fetchesPhoto;
    // A restart can only fall between two calls once a session exists; the sign-in and the
    // address fetch that follows it come first.
    if (kind == u"restart")
        return operation.operation != Operation::SignIn && operation.operation != Operation::Guest
               && operation.operation != Operation::Addresses;
    // The address fetch follows the sign-in at once: the server cannot be away for one only.
    // An order that cannot reach the server waits for it, as its own test shows.
    if (kind == u"refuse")
        return operation.operation != Operation::Addresses && operation.operation != Operation::Send;
    return true;
}

// The messages the window shows for that fault at that operation, and their details, as
// patterns, in order.
struct Expected {
    QStringList messages;
    QStringList details;
};

Expected expectedMessages(const FaultInfo &fault, const OperationInfo &operation)
{
    QString message = fault.message;
    QString details = fault.details;
    details.replace(QLatin1String("%1"), QLatin1String(operation.method));
    if (fault.shows == Shows::Renewed)
        return operation.operation == Operation::Send
                   ? Expected{{QStringLiteral("^Mail envoyé avec succès$")}, {QString()}}
                   : Expected{};
    switch (operation.operation) {
    case Operation::ListPhoto:
    case Operation::DetailPhoto:
        // A photo that cannot be had is simply not shown.
        return {};
    case Operation::Addresses:
        // The basket works without addresses: only the server's own error is worth a message.
        if (fault.shows != Shows::ServerError)
            return {};
        return {{QStringLiteral("^Lecture F_Livraison erreur: ") + message.mid(1)}, {QString()}};
    case Operation::Send:
        // An HTTP error reads as its status line, followed by the server's message when the
        // body carries one.
        if (fault.shows == Shows::ServerError && QLatin1String(fault.kind) == u"html500")
            return {{QStringLiteral("^HTTP/1\\.1 500 Internal Server Error$")}, {QString()}};
        if (fault.shows == Shows::ServerError)
            return {{QStringLiteral("^HTTP/1\\.1 403 [^\r]*:\r\n") + message.mid(1)}, {QString()}};
        // A request that reached the server may have sent the mail: the answer was lost and
        // the buyer is told the order may have gone.
        return {{MaybeSent}, {message.chopped(1) + QStringLiteral("\n") + details.mid(1)}};
    case Operation::SignIn:
    case Operation::Guest:
        if (fault.shows == Shows::ServerError)
            // Before any load the client table is closed: reading its number fails next.
            return {{QStringLiteral("^Lecture infos clients erreur: ") + message.mid(1),
                     QStringLiteral("^Champ 'CT_NUM' non trouvé$")},
                    {QString(), QString()}};
        return {{message}, {details}};
    case Operation::Catalogue:
        if (fault.shows == Shows::ServerError)
            return {{QStringLiteral("^Lecture Stock Articles erreur: ") + message.mid(1)}, {QString()}};
        return {{message}, {details}};
    }
    return {};
}

} // namespace

class FaultTableTest : public QObject {
    Q_OBJECT

public:
    static void initMain() { findTheBrowserPlugin(); }

private slots:
    void initTestCase();
    void cleanup();
    void cleanupTestCase();

    void faultAtEachCall_data();
    void faultAtEachCall();

private:
    Page page() { return m_window->page(); }
    QList<ScriptedDialogs::Shown> &dialogs() { return m_window->dialogs().shown; }
    QComboBox *addresses() { return m_window->find<QComboBox>("deliveryAddressCombo"); }
    ImageView *detailPhoto() { return m_window->find<ImageView>("articlePhoto"); }
    int outboxSize() const
    {
        return int(QDir(m_server->outboxPath()).entryList({QStringLiteral("*.eml")}, QDir::Files).size());
    }

    void openWindow();
    // Signed in as a customer, an article in the basket, a reference typed, an address
    // chosen, and the network cables listed.
    void prepareCustomer();
    void injectFault(const QString &kind, const char *method);
    // Runs the operation as a user does; returns once its outcome is in.
    void perform(Operation operation);
    void waitUntilSettled();
    int firstArticleWithPhoto();
    void checkCustomerDataKept();
    // After the action: what the user asked for is on the screen (for a send: the mails).
    void verifyActionWorked(Operation operation, int mailsExpected);

    std::unique_ptr<QTemporaryDir> m_home;
    std::unique_ptr<demo::test::DemoServerProcess> m_server;
    std::unique_ptr<FaultyServerProcess> m_faulty;
    std::unique_ptr<DemoWindow> m_window;
    QStringList m_articles;
    QString m_address;
    QStringList m_timings;
};

void FaultTableTest::initTestCase()
{
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    m_server = std::make_unique<demo::test::DemoServerProcess>();
    m_faulty = std::make_unique<FaultyServerProcess>(m_server->port());
}

void FaultTableTest::cleanup()
{
    m_window.reset();
    m_faulty->clearFaults();
    m_faulty->accept();
}

void FaultTableTest::cleanupTestCase()
{
    // The time each fault took to surface, for the record.
    for (const QString &line : std::as_const(m_timings))
        qInfo().noquote() << line;
}

void FaultTableTest::openWindow()
{
    // Each row starts from a home of its own: no basket saved by an earlier row.
    m_home = std::make_unique<QTemporaryDir>();
    useHomeFolder(m_home->path());
    DeploymentSettings settings = demoSettings(m_faulty->port());
    settings.connectTimeoutMs = ConnectTimeoutMs;
    settings.totalTimeoutMs = TotalTimeoutMs;
    settings.maxReplyBytes = 16ll << 20;
    settings.maxInflatedBytes = 16ll << 20;
    m_window = std::make_unique<DemoWindow>(settings);
}

void FaultTableTest::prepareCustomer()
{
    m_window->signIn(Login, Password);
    QVERIFY(m_window->chooseCategory(Category::NetworkCable));
    m_articles = m_window->shownReferences();
    QVERIFY(!m_articles.isEmpty());
    QVERIFY(m_window->addToBasket(m_articles.first(), 2));
    typeInto(m_window->find("orderReferenceEdit"), Reference);
    addresses()->setCurrentIndex(0);
    m_address = addresses()->currentText();
    QVERIFY(!m_address.isEmpty());
    QVERIFY(dialogs().isEmpty());
}

void FaultTableTest::injectFault(const QString &kind, const char *method)
{
    if (kind == u"refuse") {
        m_faulty->refuse();
    } else if (kind == u"restart") {
        m_server->restart();
        m_faulty->dropConnections();
    } else {
        m_faulty->setFault(QLatin1String(method), kind);
    }
}

int FaultTableTest::firstArticleWithPhoto()
{
    ItemListModel &items = m_window->articleList()->items();
    // Not the basket's article, whose photo the detail page has shown: a photo seen before is
    // kept on this computer and shows whatever the server does.
    for (int i = 0; i < items.count(); ++i)
        if (items.item(i).picture(ArticlePart::Photo) == &sharedPicture(Picture::CameraPhotos)
            && items.item(i).text(ArticlePart::Reference) != m_articles.value(0))
            return i;
    return -1;
}

void FaultTableTest::perform(Operation operation)
{
    switch (operation) {
    case Operation::SignIn: m_window->signIn(Login, Password); break;
    case Operation::Guest: m_window->continueAsGuest(); break;
    case Operation::Catalogue: QVERIFY(m_window->chooseCategory(Category::FibreOptics)); break;
    case Operation::ListPhoto: m_window->tapArticle(firstArticleWithPhoto(), tapAt::ArticlePhoto); break;
    case Operation::DetailPhoto: m_window->tapArticle(firstArticleWithPhoto(), tapAt::ArticleBasket); break;
    case Operation::Addresses: m_window->signIn(Login, Password); break;
    case Operation::Send: m_window->tap("sendButton"); break;
    }
    waitUntilSettled();
}

void FaultTableTest::waitUntilSettled()
{
    QVERIFY(m_window->settle(SettleMs));
    QVERIFY(m_window->waitForList());
}

void FaultTableTest::checkCustomerDataKept()
{
    ItemListModel &lines = m_window->basketList()->items();
    QCOMPARE(lines.count(), 1);
    QCOMPARE(lines.item(0).text(BasketPart::Reference), m_articles.first());
    QCOMPARE(m_window->find<QLineEdit>("orderReferenceEdit")->text(), Reference);
    QCOMPARE(addresses()->currentText(), m_address);
}

void FaultTableTest::faultAtEachCall_data()
{
    QTest::addColumn<int>("operation");
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QStringList>("details");
    QTest::addColumn<bool>("renewed");
    QTest::addColumn<bool>("forwarded");
    for (const OperationInfo &operation : Operations) {
        for (const FaultInfo &fault : Faults) {
            if (!applies(fault, operation))
                continue;
            const Expected expected = expectedMessages(fault, operation);
            QTest::addRow("%s: %s", operation.name, fault.kind)
                << int(operation.operation) << QString::fromLatin1(fault.kind) << expected.messages << expected.details
                << (fault.shows == Shows::Renewed) << fault.forwarded;
        }
    }
}

void FaultTableTest::faultAtEachCall()
{
    QFETCH(int, operation);
    QFETCH(QString, fault);
    QFETCH(QStringList, messages);
    QFETCH(QStringList, details);
    QFETCH(bool, renewed);
    QFETCH(bool, forwarded);
    const auto op = Operation(operation);
    const OperationInfo &info = Operations[operation];

    openWindow();
    bool customer = false;
    switch (op) {
    case Operation::SignIn:
    case Operation::Guest:
    case Operation::Addresses: break;
    case Operation::Send:
        prepareCustomer();
        m_window->openBasket();
        m_window->order();
        QCOMPARE(page(), Page::OrderPreview);
        m_window->find<QLineEdit>("senderEmailEdit")->setText(Sender);
        customer = true;
        break;
    default:
        prepareCustomer();
        customer = true;
        break;
    }
    if (QTest::currentTestFailed())
        return;
    const Page pageBefore = page();
    const QStringList listBefore = m_window->shownReferences();
    const int mailsBefore = outboxSize();

    injectFault(fault, info.method);
    QElapsedTimer clock;
    clock.start();
    perform(op);
    if (QTest::currentTestFailed())
        return;
    m_timings
        << QStringLiteral("%1 %2 %3 ms").arg(QLatin1String(info.name), -13).arg(fault, -13).arg(clock.elapsed(), 6);

    // What the window said.
    QCOMPARE(dialogs().size(), messages.size());
    const auto verifyMatches = [](const QString &text, const QString &pattern) {
        const QRegularExpression expression(pattern, QRegularExpression::DotMatchesEverythingOption);
        QVERIFY2(expression.match(text).hasMatch(), qPrintable(text + QStringLiteral("\n  expected: ") + pattern));
    };
    for (int i = 0; i < messages.size(); ++i) {
        verifyMatches(dialogs()[i].text, messages[i]);
        if (!details[i].isEmpty())
            verifyMatches(dialogs()[i].details, details[i]);
        if (QTest::currentTestFailed())
            return;
    }
    QVERIFY(m_window->find("articleListBusyIndicator")->isHidden());
    if (renewed) {
        verifyActionWorked(op, mailsBefore + 1);
        return;
    }

    // What stays.
    switch (op) {
    case Operation::SignIn: QCOMPARE(m_window->find<QLineEdit>("loginEdit")->text(), Login); [[fallthrough]];
    case Operation::Guest: QCOMPARE(page(), Page::Login); break;
    case Operation::Catalogue:
        QCOMPARE(page(), Page::ArticleList);
        // Never the previous category's articles under the new title.
        QCOMPARE(m_window->shownReferences(), QStringList());
        break;
    case Operation::ListPhoto:
        QCOMPARE(page(), Page::ArticleList);
        QVERIFY(m_window->find("photoViewer")->isHidden());
        QCOMPARE(m_window->shownReferences(), listBefore);
        break;
    case Operation::DetailPhoto:
        QCOMPARE(page(), Page::ArticleDetail);
        QCOMPARE(detailPhoto()->picture().cacheKey(), sharedPicture(Picture::CameraCrossed).cacheKey());
        QCOMPARE(m_window->find<QLabel>("referenceLabel")->text(), m_articles.at(firstArticleWithPhoto()));
        break;
    case Operation::Addresses:
        // The sign-in itself went through.
        QCOMPARE(page(), Page::Categories);
        QCOMPARE(addresses()->count(), 0);
        break;
    case Operation::Send:
        QCOMPARE(page(), pageBefore);
        // Whether a mail left depends on whether the server got the request whole.
        QCOMPARE(outboxSize(), mailsBefore + (forwarded ? 1 : 0));
        break;
    }
    if (customer)
        checkCustomerDataKept();

    // The server is well again: the same action works.
    while (!dialogs().isEmpty())
        m_window->dialogs().answer(QMessageBox::Ok);
    m_faulty->clearFaults();
    m_faulty->accept();
    switch (op) {
    case Operation::Catalogue:
        m_window->tap("refreshButton");
        waitUntilSettled();
        break;
    case Operation::DetailPhoto:
        m_window->tap("detailBackButton");
        QVERIFY(m_window->settle());
        QCOMPARE(page(), Page::ArticleList);
        perform(op);
        break;
    case Operation::Addresses: QVERIFY(m_window->chooseCategory(Category::NetworkCable)); break;
    case Operation::Send:
        perform(op);
        if (messages.first() == MaybeSent) {
            // The order may have gone: a new send asks first.
            QCOMPARE(dialogs().size(), 1);
            QCOMPARE(dialogs().first().text,
                     QStringLiteral("Cette commande a peut-être déjà été envoyée. L'envoyer quand "
                                    "même ?"));
            QCOMPARE(dialogs().first().kind, MessageKind::Question);
            m_window->dialogs().answer(QMessageBox::Yes);
            waitUntilSettled();
        }
        break;
    default: perform(op); break;
    }
    verifyActionWorked(op, mailsBefore + (forwarded ? 2 : 1));
    QVERIFY(dialogs().size() <= 1);
}

void FaultTableTest::verifyActionWorked(Operation operation, int mailsExpected)
{
    switch (operation) {
    case Operation::SignIn:
    case Operation::Guest: QCOMPARE(page(), Page::Categories); break;
    case Operation::Catalogue:
        QCOMPARE(page(), Page::ArticleList);
        QVERIFY(!m_window->shownReferences().isEmpty());
        QVERIFY(m_window->shownReferences() != m_articles);
        break;
    case Operation::ListPhoto: QVERIFY(m_window->find("photoViewer")->isVisible()); break;
    case Operation::DetailPhoto:
        QVERIFY(!detailPhoto()->picture().isNull());
        QVERIFY(detailPhoto()->picture().cacheKey() != sharedPicture(Picture::CameraCrossed).cacheKey());
        break;
    case Operation::Addresses: QVERIFY(!m_window->shownReferences().isEmpty()); break;
    case Operation::Send:
        QCOMPARE(dialogs().value(0).text, QStringLiteral("Mail envoyé avec succès"));
        QCOMPARE(outboxSize(), mailsExpected);
        break;
    }
}

QTEST_MAIN(FaultTableTest)
#include "FaultTableTest.moc"
