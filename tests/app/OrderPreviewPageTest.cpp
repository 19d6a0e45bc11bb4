// The purchase order: built on "COMMANDER", previewed, and sent through the real demo
// server, whose outbox then holds the mail the sales contact reads.

#include "DemoWindow.h"
#include "app/list/ItemListView.h"
#include "app/pages/ItemLayouts.h"
#include "common/AmountText.h"
#include "server/proxy/TClientModule2.h"
#include "tests/basket/OrderFragments.h"
#include "tests/support/MimeMessage.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMap>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineView>

#include <sqlite3.h>

#include <memory>

using namespace solbargo;
using solbargo::testing::ExpectedOrder;
using solbargo::testing::ExpectedRow;
using solbargo::testing::orderDifference;

namespace {

// Sits in the network cables for the whole run, so fillBasket() has to leave it out by this
// reference.
const char *const XssReference = "CAB-XSS";
// Holds all of <, >, " and &, the characters that must be escaped in the document.
const char *const XssDesignation = "Cordon <script>alert(\"x\")</script> & co";
const QString Buyer = QStringLiteral("acheteur@client.example");
// The server's error for a sender that is not one address, as the window shows it.
const QString BadSenderRefusal =
    QStringLiteral("HTTP/1.1 500 Internal Server Error:\r\nAdresse de l'expéditeur invalide : indiquez une seule "
                   "adresse e-mail, sans nom ni liste (nom@domaine.fr).");

// An article whose designation holds markup, put into the demo catalogue as anyone with
// access to the business data could.
bool addMarkupArticle(const QString &databasePath)
{
    sqlite3 *db = nullptr;
    if (sqlite3_open(databasePath.toUtf8().constData(), &db) != SQLITE_OK)
        return false;
    // The running server uses the same file; a lock is waited for, up to five seconds.
    sqlite3_busy_timeout(db, 5000);
    // Two statements in one text, with the reference filled in twice. Plain substitution works
    // because neither constant contains a single quote, which would end the SQL string early.
    const QByteArray sql = QStringLiteral("INSERT INTO F_Article (AR_Ref, AR_Design, CL_No1, AR_PrixAch, AR_PrixVen)"
                                          " VALUES ('%1', '%2', 989, 10000, 20000);"
                                          " INSERT INTO F_ArtStock (AR_Ref, AS_QteSto) VALUES ('%1', 50000);")
                               .arg(QLatin1String(XssReference), QString::fromUtf8(XssDesignation))
                               .toUtf8();
    const bool done = sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return done;
}

// Changes the demo catalogue as the distributor's staff would, between two visits.
bool changeCatalogue(const QString &databasePath, const char *sql)
{
    sqlite3 *db = nullptr;
    if (sqlite3_open(databasePath.toUtf8().constData(), &db) != SQLITE_OK)
        return false;
    sqlite3_busy_timeout(db, 5000);
    // Runs the statements of the text one after the other and stops at the first that fails, which
    // makes the result false. The ones before it stay applied.
    const bool done = sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return done;
}

// The expected rows are made of std::string; toStdString() encodes as UTF-8, so accents and the
// euro sign compare byte for byte.
std::string utf8(const QString &text)
{
    return text.toStdString();
}

} // namespace

// Most tests walk the same path: signIn(), fillBasket(), order(), then send(), wrapped in mailOf()
// when the mail itself is examined. The server, its catalogue and its outbox are shared by the
// whole run, so a test that changes the catalogue uses articles of its own or puts things back,
// and mails are counted from a starting point.
class OrderPreviewPageTest : public DemoFixture {
    Q_OBJECT

private slots:
    void initTestCase();

    void mailedDocumentComparedWhole_data();
    void mailedDocumentComparedWhole();
    void markupIsEscapedInTheMailAndThePreview();
    void recipient_data();
    void recipient();
    void subjectForm();
    void emptyBasketOrdersNothing();
    void guestSeesNoSendButton();
    void senderCheck_data();
    void senderCheck();
    void acceptedMailEmptiesTheBasket();
    void refusedMailKeepsEverything();
    void aServerGoneKeepsTheOrderWaiting();
    void decimalListPricesReachTheMail();
    void sixtyLineOrderGoesOut();
    void sentOrdersAreKeptAndReopened();
    void reorderTellsChangedPricesAndVanishedArticles();
    void eachAccountSeesItsOwnSenderAndNothingOfTheLast();
    void aSingleAddressStaysChosenAfterASend();
    void severalAddressesAndNoneChosenAsksFirst();
    void aGuestsBasketTakesTheAccountsPricesAtItsSignIn();
    void theBasketIsCheckedBeforeTheOrder();
    void withoutTheServerThePreviewSaysWhosePricesItShows();

private:
    // An empty login stands for the guest. The check inside ends only this helper: a failure is
    // recorded, but the calling test goes on.
    void signIn(const QString &login, const QString &password);
    // The unit price texts of the basket's lines, by reference.
    QMap<QString, QString> basketPrices();
    // Puts the first three plain network cables in the basket with quantities 2, 5 and 1,
    // and opens the basket.
    QList<ExpectedRow> fillBasket();
    // "COMMANDER"; asked about an address, the customer's own (no delivery block).
    void order();
    // Types the sender, taps the send button, and returns the dialog that answered.
    ScriptedDialogs::Shown send(const QString &sender);
    // What the sales contact receives for a send made by `sending`.
    std::optional<testing::Mime> mailOf(const std::function<void()> &sending);
    // Looked up on each call and not kept, because a test may replace m_window and a stored
    // pointer would then dangle.
    QComboBox *addresses() { return m_window->find<QComboBox>("deliveryAddressCombo"); }
};

void OrderPreviewPageTest::initTestCase()
{
    startServer();
    // Added once for all tests. The first one that shows the network cables already sees it.
    QVERIFY(addMarkupArticle(m_server->databasePath()));
}

void OrderPreviewPageTest::signIn(const QString &login, const QString &password)
{
    if (login.isEmpty())
        m_window->continueAsGuest();
    else
        m_window->signIn(login, password);
    QCOMPARE(m_window->page(), Page::Categories);
}

// Keyed by reference, so a comparison does not depend on the order of the lines. Two lines with
// the same reference would leave only the later one.
QMap<QString, QString> OrderPreviewPageTest::basketPrices()
{
    QMap<QString, QString> prices;
    ItemListModel &lines = m_window->basketList()->items();
    for (int at = 0; at < lines.count(); ++at)
        prices.insert(lines.item(at).text(BasketPart::Reference), lines.item(at).text(BasketPart::UnitPrice));
    return prices;
}

// Start with an empty basket: the quantities 2, 5 and 1 are matched to the lines by position, and
// a fourth line would have none. On failure the list comes back empty, which is why callers check
// its size.
QList<ExpectedRow> OrderPreviewPageTest::fillBasket()
{
    QList<ExpectedRow> rows;
    if (!m_window->chooseCategory(Category::NetworkCable))
        return rows;
    const int quantities[] = {2, 5, 1};
    QStringList references = m_window->shownReferences();
    // The markup article would otherwise take one of the three places and change the expected
    // prices.
    references.removeAll(QLatin1String(XssReference));
    references = references.mid(0, 3);
    for (int i = 0; i < references.size(); ++i) {
        if (!m_window->addToBasket(references[i], quantities[i]))
            return {};
    }
    m_window->openBasket();
    // Read back from the basket as displayed, so the rows hold the account's prices and the
    // formatted texts.
    ItemListModel &lines = m_window->basketList()->items();
    for (int i = 0; i < lines.count(); ++i) {
        const ListItem line = lines.item(i);
        rows.append({utf8(line.text(BasketPart::Reference)), utf8(line.text(BasketPart::Designation)),
                     utf8(line.text(BasketPart::UnitPrice)), utf8(line.text(BasketPart::LineTotal)),
                     std::to_string(quantities[i])});
    }
    return rows;
}

void OrderPreviewPageTest::order()
{
    // Cleared first, so that the test below looks only at what this order brings up.
    m_window->dialogs().shown.clear();
    m_window->order();
    // Only the question about the address is answered. Another dialog, such as the list of changed
    // prices, stays in `shown` for the test to read.
    if (!m_window->dialogs().shown.isEmpty() && m_window->dialogs().shown[0].text.startsWith(u"Aucune adresse")) {
        m_window->dialogs().answer(QMessageBox::Yes);
        // Saying yes resumes the order, which must be finished before the caller looks at the
        // page.
        QVERIFY(m_window->settle());
    }
}

ScriptedDialogs::Shown OrderPreviewPageTest::send(const QString &sender)
{
    m_window->type("senderEmailEdit", sender);
    // Emptied after the typing and right before the tap, so that the first entry is the answer to
    // this send.
    m_window->dialogs().shown.clear();
    m_window->tap("sendButton");
    // QVERIFY contains a bare return, which does not compile in a function with a result; the
    // lambda gives it a void one to leave. A failure is recorded and the helper carries on.
    [&] { QVERIFY(m_window->settle()); }();
    // With no dialog shown, value(0) gives a default one instead of reading past the end;
    // comparing its text then fails the test.
    return m_window->dialogs().shown.value(0);
}

std::optional<testing::Mime> OrderPreviewPageTest::mailOf(const std::function<void()> &sending)
{
    // Listed before the send: the shared outbox already holds the mails of earlier tests, and only
    // the difference belongs to this one.
    const QStringList before = outbox();
    sending();
    return onlyNewMail(before);
}

void OrderPreviewPageTest::mailedDocumentComparedWhole_data()
{
    QTest::addColumn<QString>("login");
    QTest::addColumn<QString>("password");
    // From 0 up it is the row to choose in the address list; -1 leaves the list alone, and -2
    // chooses the first address and then clears it.
    QTest::addColumn<int>("address");
    QTest::newRow("delivery address chosen") << "riviera"
                                             << "Soleil06" << 1;
    QTest::newRow("address row hidden") << "dupont"
                                        << "Volt-42" << -1;
    QTest::newRow("address text cleared") << "riviera"
                                          << "Soleil06" << -2;
}

void OrderPreviewPageTest::mailedDocumentComparedWhole()
{
    QFETCH(QString, login);
    QFETCH(QString, password);
    QFETCH(int, address);
    signIn(login, password);
    const QList<ExpectedRow> rows = fillBasket();
    QCOMPARE(rows.size(), 3);
    typeInto(m_window->find("orderReferenceEdit"), QStringLiteral("Chantier n°42"));
    if (address >= 0) {
        addresses()->setCurrentIndex(address);
    } else if (address == -2) {
        // Something has to be chosen first, or clearing would have nothing to undo. The mail must
        // then carry no delivery block, as if no address had ever been picked.
        addresses()->setCurrentIndex(0);
        m_window->tap("clearAddressButton");
    }
    // The first three cables at 2, 5 and 1, at the account's own prices.
    struct Expected {
        std::vector<ExpectedRow> rows;
        const char *total;
    };
    // Written out by hand, not taken from fillBasket(), so that a wrong price in the basket cannot
    // confirm itself. For riviera: 2 x 0,88 = 1,76, then 5 x 1,25 = 6,25, then 1,71, together
    // 9,72.
    static const Expected rivieraOrder{{{"CAB0200", "Cordon RJ45 Cat5e F/UTP 1 m", "P.U: 0,88 €", "HT: 1,76 €", "2"},
                                        {"CAB0210", "Cordon RJ45 Cat5e F/UTP 2 m", "P.U: 1,25 €", "HT: 6,25 €", "5"},
                                        {"CAB0220", "Cordon RJ45 Cat5e F/UTP 3 m", "P.U: 1,71 €", "HT: 1,71 €", "1"}},
                                       "9,72"};
    // Same articles and quantities at other prices: 2,30 + 8,25 + 1,93 = 12,48.
    static const Expected dupontOrder{{{"CAB0200", "Cordon RJ45 Cat5e F/UTP 1 m", "P.U: 1,15 €", "HT: 2,30 €", "2"},
                                       {"CAB0210", "Cordon RJ45 Cat5e F/UTP 2 m", "P.U: 1,65 €", "HT: 8,25 €", "5"},
                                       {"CAB0220", "Cordon RJ45 Cat5e F/UTP 3 m", "P.U: 1,93 €", "HT: 1,93 €", "1"}},
                                      "12,48"};
    // A login other than riviera gets dupont's figures, so a new data row for a third account
    // needs its own expected order here and its own customer below.
    const Expected &ordered = login == u"riviera" ? rivieraOrder : dupontOrder;
    QCOMPARE(m_window->find<QLabel>("basketTotalLabel")->text(),
             QStringLiteral("Total HT: %1 €").arg(QLatin1String(ordered.total)));
    order();
    QCOMPARE(m_window->page(), Page::OrderPreview);
    QVERIFY(m_window->find("sendButton")->isVisible());
    QVERIFY(m_window->previewText().contains(QStringLiteral("BON DE COMMANDE")));

    // A failed comparison leaves only the lambda; mailOf() still looks for the mail afterwards.
    const auto mail = mailOf([&] { QCOMPARE(send(Buyer).text, QStringLiteral("Mail envoyé avec succès")); });
    QVERIFY(mail);
    const QString document = QString::fromUtf8(mail->parts.at(QStringLiteral("text/html")));
    // The moment of the order is the only part the test cannot know beforehand.
    static const QRegularExpression created(
        QStringLiteral("Créé par SOLBARGO le (\\d\\d/\\d\\d/\\d{4}) à (\\d\\d:\\d\\d:\\d\\d)<"));
    // The date and time are read from the mail and put into the expected order, so the whole
    // document can be compared. Their form is still checked by the pattern.
    const auto moment = created.match(document);
    QVERIFY(moment.hasMatch());

    ExpectedOrder expected;
    expected.banner = utf8(demoSettings(m_server->port()).orderBannerImageUrl);
    expected.date = utf8(moment.captured(1));
    expected.time = utf8(moment.captured(2));
    expected.reference = "Chantier n°42";
    expected.rows = ordered.rows;
    expected.total = ordered.total;
    // The customer block depends on the account, the delivery block on the address: it is filled
    // only for row 1 and keeps its default in the cleared case.
    if (login == u"riviera") {
        expected.customer = {
            "CLT003", "Groupe Hôtelier Riviera", "45 promenade des Anglais", "Bâtiment C, 2e étage", "06000", "Nice",
            "France"};
        if (address == 1)
            expected.delivery = {{"Résidence Les Mimosas", "8 avenue des Mimosas", "", "06400", "Cannes", "France"}};
    } else {
        expected.customer = {"CLT002", "Atelier Électrique Dupont", "3 impasse des Tilleuls", "", "69007", "Lyon",
                             "France"};
    }
    // An empty string means no difference; otherwise the text becomes the failure message.
    const std::string difference = orderDifference(document, expected);
    QVERIFY2(difference.empty(), difference.c_str());
}

void OrderPreviewPageTest::markupIsEscapedInTheMailAndThePreview()
{
    // Markup comes in by two ways, the catalogue's designation and the reference the buyer types,
    // and both have to end up as plain text.
    signIn(QStringLiteral("rbs-achats"), QStringLiteral("Fibre2024"));
    QVERIFY(m_window->chooseCategory(Category::NetworkCable));
    QVERIFY(m_window->addToBasket(QLatin1String(XssReference), 2));
    m_window->openBasket();
    typeInto(m_window->find("orderReferenceEdit"), QStringLiteral("R&D <b>1</b>"));
    order();

    // The preview shows the texts as typed and holds no script and no bold reference.
    QVERIFY(m_window->previewText().contains(QString::fromUtf8(XssDesignation)));
    auto *preview = m_window->window().findChild<QWebEngineView *>(QStringLiteral("orderPreview"));
    QVariant answer;
    bool answered = false;
    // The page runs no script of its own: the question is asked from a world apart.
    preview->page()->runJavaScript(
        QStringLiteral("[document.scripts.length, document.getElementsByTagName('b').length, document.body.innerText]"),
        QWebEngineScript::ApplicationWorld, [&](const QVariant &result) {
            answer = result;
            answered = true;
        });
    // The answer comes through the event loop, after runJavaScript() has returned, so the flag is
    // waited for before the values are read.
    QTRY_VERIFY_WITH_TIMEOUT(answered, 30'000);
    const QVariantList values = answer.toList();
    QCOMPARE(values.size(), 3);
    // No script element and no bold element: the tags of both texts became characters, not part of
    // the page. The visible text checked next shows that they were not simply dropped.
    QCOMPARE(values[0].toInt(), 0);
    QCOMPARE(values[1].toInt(), 0);
    QVERIFY2(values[2].toString().contains(QStringLiteral("[R&D <b>1</b>]")), qPrintable(values[2].toString()));

    const auto mail = mailOf([&] { send(Buyer); });
    QVERIFY(mail);
    const QString document = QString::fromUtf8(mail->parts.at(QStringLiteral("text/html")));
    QVERIFY(document.contains(
        QStringLiteral("1.[CAB-XSS]-Cordon &lt;script&gt;alert(&quot;x&quot;)&lt;/script&gt; &amp; co<br>")));
    // In the source of the mail, "R&D <b>1</b>" has its ampersand and both brackets written as
    // entities.
    QVERIFY(document.contains(QStringLiteral("Référence de commande: [R&amp;D &lt;b&gt;1&lt;/b&gt;]")));
    QVERIFY(!document.contains(QStringLiteral("<script"), Qt::CaseInsensitive));
}

void OrderPreviewPageTest::recipient_data()
{
    QTest::addColumn<QString>("login");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("recipient");
    // This account has two contacts, and the mail goes to the first alone: the test compares the
    // whole "to" header.
    QTest::newRow("first of two sales contacts") << "rbs-achats"
                                                 << "Fibre2024"
                                                 << "commercial.ouest@solbargo.example";
    QTest::newRow("one sales contact") << "riviera"
                                       << "Soleil06"
                                       << "ventes.sud@solbargo.example";
    // Without a contact the address from the deployment settings is used.
    QTest::newRow("no sales contact: fallback") << "dupont"
                                                << "Volt-42"
                                                << "commandes@solbargo.example";
}

void OrderPreviewPageTest::recipient()
{
    QFETCH(QString, login);
    QFETCH(QString, password);
    QFETCH(QString, recipient);
    // Ties the setting to the address in the last data row, so that a changed setting fails here
    // and not as a puzzling wrong recipient.
    QCOMPARE(demoSettings(m_server->port()).orderFallbackRecipient, QStringLiteral("commandes@solbargo.example"));
    signIn(login, password);
    QCOMPARE(fillBasket().size(), 3);
    order();
    const auto mail = mailOf([&] { send(Buyer); });
    QVERIFY(mail);
    QCOMPARE(mail->headers.at(QStringLiteral("to")), recipient);
    // The sender is the address typed on the preview page, not one belonging to the server.
    QCOMPARE(mail->headers.at(QStringLiteral("from")), Buyer);
}

void OrderPreviewPageTest::subjectForm()
{
    signIn(QStringLiteral("rbs-achats"), QStringLiteral("Fibre2024"));
    QCOMPARE(fillBasket().size(), 3);
    order();
    const auto mail = mailOf([&] { send(Buyer); });
    QVERIFY(mail);
    // The subject holds letters and signs outside ASCII (à, °, —), which a mail header carries
    // encoded, so it is decoded before the comparison.
    const QString subject = testing::Mime::decodeWords(mail->headers.at(QStringLiteral("subject")));
    // The number joins the customer's number, eight digits for the day and a counter. The counter
    // is 1 although earlier tests ordered for the same account on the same server, so it must
    // start afresh with each test.
    static const QRegularExpression form(
        QStringLiteral("^Solbar-Commande CLT001 du \\d\\d/\\d\\d/\\d{4} à \\d\\d:\\d\\d:\\d\\d — n° CLT001-\\d{8}-1$"));
    QVERIFY2(form.match(subject).hasMatch(), qPrintable(subject));
    QVERIFY(subject.contains(QLocale().toString(QDate::currentDate(), QLocale::ShortFormat)));
    // Pins the eight digits to today's date, year first, which the pattern alone leaves open.
    QVERIFY(subject.endsWith(QDate::currentDate().toString(QStringLiteral("yyyyMMdd")) + QStringLiteral("-1")));
    // The preview showed the same number; the next order has the next one.
    QCOMPARE(m_window->find<QLabel>("orderNumberLabel")->text(),
             QStringLiteral("Commande n° ") + subject.section(QStringLiteral("n° "), 1));
    // The accepted mail emptied the basket, so fillBasket() can be used a second time.
    QCOMPARE(fillBasket().size(), 3);
    order();
    QVERIFY(m_window->find<QLabel>("orderNumberLabel")->text().endsWith(QStringLiteral("-2")));
}

void OrderPreviewPageTest::emptyBasketOrdersNothing()
{
    signIn(QStringLiteral("rbs-achats"), QStringLiteral("Fibre2024"));
    m_window->openBasket();
    // Nothing may happen at all: the page stays, no dialog comes, and the web view of the preview
    // is not even created.
    order();
    QCOMPARE(m_window->page(), Page::Basket);
    QVERIFY(m_window->dialogs().shown.isEmpty());
    QVERIFY(!m_window->window().findChild<QWebEngineView *>());
}

void OrderPreviewPageTest::guestSeesNoSendButton()
{
    const QString before = m_server->logSoFar();
    // The log covers the whole run, so calls made by earlier tests are counted first and only an
    // increase would matter.
    const qsizetype addressRequests = before.count(QStringLiteral("GetAddLivraisonNames"));
    // Empty login and password take the guest's way in.
    signIn(QString(), QString());
    QCOMPARE(fillBasket().size(), 3);
    QVERIFY(m_window->find("deliveryAddressRow")->isHidden());
    order();
    QCOMPARE(m_window->page(), Page::OrderPreview);
    QVERIFY(m_window->find("sendButton")->isHidden());
    const QString text = m_window->previewText();
    // The guest's order carries this customer number in place of an account's.
    QVERIFY2(text.contains(QStringLiteral("Numéro: INVITE")), qPrintable(text));
    QVERIFY(!text.contains(QStringLiteral("Adresse de livraison")));
    // The guest's account never asked for delivery addresses, up to a call of the test's
    // own (the window never echoes), which the server answers after the window's.
    TClientModule2 probe(m_server->clientSettings());
    QCOMPARE(probe.ServerMethods1Client()->EchoString(QStringLiteral("fin")), QStringLiteral("fin"));
    // Waits for one more echo than before. Once the test's own call is in the log, requests the
    // window made earlier are there too, and the count below is final.
    const QString log =
        m_server->logThrough(QStringLiteral("EchoString 200"), before.count(QStringLiteral("EchoString 200")) + 1);
    QCOMPARE(log.count(QStringLiteral("GetAddLivraisonNames")), addressRequests);
}

void OrderPreviewPageTest::senderCheck_data()
{
    QTest::addColumn<QString>("sender");
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<int>("type");
    // Stored as an int in the table, and the dialog's kind is cast the same way when compared.
    const int error = int(MessageKind::Error);
    QTest::newRow("empty") << ""
                           << "Verifier votre adresse EMail" << error;
    QTest::newRow("neither @ nor .") << "jean dupont"
                                     << "Verifier votre adresse EMail" << error;
    // The window's own check is content with a dot, so this text reaches the server, whose refusal
    // is shown instead of the local message.
    QTest::newRow("a dot only: let through, refused by the server") << "client.example" << BadSenderRefusal << error;
    QTest::newRow("an address") << "acheteur@client.example"
                                << "Mail envoyé avec succès" << int(MessageKind::Information);
}

void OrderPreviewPageTest::senderCheck()
{
    QFETCH(QString, sender);
    QFETCH(QString, dialog);
    QFETCH(int, type);
    signIn(QStringLiteral("rbs-achats"), QStringLiteral("Fibre2024"));
    QCOMPARE(fillBasket().size(), 3);
    order();
    const qsizetype mails = outbox().size();
    const ScriptedDialogs::Shown shown = send(sender);
    QCOMPARE(shown.text, dialog);
    QCOMPARE(int(shown.kind), type);
    QVERIFY(!shown.plain);
    // The outbox grows by one for the accepted address and stays as it was for the refused ones,
    // whether the window or the server refused.
    QCOMPARE(outbox().size(), mails + (type == int(MessageKind::Information) ? 1 : 0));
}

void OrderPreviewPageTest::acceptedMailEmptiesTheBasket()
{
    signIn(QStringLiteral("riviera"), QStringLiteral("Soleil06"));
    QCOMPARE(fillBasket().size(), 3);
    typeInto(m_window->find("orderReferenceEdit"), QStringLiteral("CHANTIER-42"));
    // The third address of the list; its title must appear in the mail.
    addresses()->setCurrentIndex(2);
    order();

    const auto mail = mailOf([&] { QCOMPARE(send(Buyer).text, QStringLiteral("Mail envoyé avec succès")); });
    QVERIFY(mail);
    QVERIFY(QString::fromUtf8(mail->parts.at(QStringLiteral("text/html")))
                .contains(QStringLiteral("Intitulé: Entrepôt logistique<br/>")));
    // A successful send leaves the preview and goes back to the categories, from where the basket
    // is opened again below.
    QCOMPARE(m_window->page(), Page::Categories);
    // The sender's address outlives the order, unlike the reference and the delivery address.
    QCOMPARE(m_window->find<QLineEdit>("senderEmailEdit")->text(), Buyer);

    // The next visit of the basket finds it empty, without reference or address.
    m_window->openBasket();
    QCOMPARE(m_window->basketList()->items().count(), 0);
    QVERIFY(m_window->find<QLineEdit>("orderReferenceEdit")->text().isEmpty());
    QVERIFY(addresses()->currentText().isEmpty());
    QCOMPARE(m_window->find<QLabel>("basketCountLabel")->text(), QStringLiteral("Panier vide"));
}

void OrderPreviewPageTest::refusedMailKeepsEverything()
{
    signIn(QStringLiteral("riviera"), QStringLiteral("Soleil06"));
    QCOMPARE(fillBasket().size(), 3);
    typeInto(m_window->find("orderReferenceEdit"), QStringLiteral("CHANTIER-43"));
    addresses()->setCurrentIndex(0);
    // The text is noted before the order, to be compared after the refusal.
    const QString address = addresses()->currentText();
    order();

    // The server will not send from a bare domain, and says why.
    QCOMPARE(send(QStringLiteral("client.example")).text, BadSenderRefusal);
    // The opposite of an accepted mail: page, lines, reference and address all stay, so the buyer
    // can correct the sender and send again.
    QCOMPARE(m_window->page(), Page::OrderPreview);
    QCOMPARE(m_window->basketList()->items().count(), 3);
    QCOMPARE(m_window->find<QLineEdit>("orderReferenceEdit")->text(), QStringLiteral("CHANTIER-43"));
    QCOMPARE(addresses()->currentText(), address);
}

void OrderPreviewPageTest::aServerGoneKeepsTheOrderWaiting()
{
    // A server of its own, that goes away between the order and the sending.
    auto server = std::make_unique<demo::test::DemoServerProcess>();
    // Takes the place of the fixture's window. The shared server keeps running, so the tests that
    // follow are not affected.
    m_window = std::make_unique<DemoWindow>(server->port());
    signIn(QStringLiteral("riviera"), QStringLiteral("Soleil06"));
    QCOMPARE(fillBasket().size(), 3);
    typeInto(m_window->find("orderReferenceEdit"), QStringLiteral("CHANTIER-44"));
    addresses()->setCurrentIndex(1);
    order();
    // The label splits at its spaces into "Commande", "n°" and the number; section() takes what
    // starts at the third part.
    const QString number = m_window->find<QLabel>("orderNumberLabel")->text().section(u' ', 2);
    // Ends the server only now: the basket and the order still needed its answers.
    server.reset();

    const ScriptedDialogs::Shown shown = send(Buyer);
    // Information, not an error: the order is kept and waits. The basket is emptied as after a
    // normal send, and the link with its count takes over.
    QCOMPARE(shown.kind, MessageKind::Information);
    QCOMPARE(shown.text, QStringLiteral("Commande en attente d'envoi : elle partira dès que le serveur répondra."));
    QCOMPARE(m_window->page(), Page::Categories);
    QCOMPARE(m_window->basketList()->items().count(), 0);
    QCOMPARE(m_window->find<QLabel>("waitingOrdersLink")->text(), QStringLiteral("1 commande(s) en attente"));
    QVERIFY(m_window->find("waitingOrdersLink")->isVisible());
    m_window->tap("waitingOrdersLink");
    QCOMPARE(m_window->page(), Page::History);
    const QString listed = m_window->find<QListWidget>("pastOrderList")->item(0)->text();
    // The waiting order is listed under the number the preview gave it, so that number does not
    // change while it waits.
    QVERIFY2(listed.startsWith(QStringLiteral("N° ") + number) && listed.contains(QStringLiteral("en attente d'envoi")),
             qPrintable(listed));
}

// List prices come from a decimal column: under any C library locale (the suite runs under
// a French one too) the cents reach the basket and the mail.
void OrderPreviewPageTest::decimalListPricesReachTheMail()
{
    signIn(QStringLiteral("dupont"), QStringLiteral("Volt-42"));
    QVERIFY(m_window->chooseCategory(Category::NetworkCable));
    QVERIFY(m_window->addToBasket(QStringLiteral("CAB0210"), 3));
    m_window->openBasket();
    const ListItem line = m_window->basketList()->items().item(0);
    QCOMPARE(line.text(BasketPart::UnitPrice), QStringLiteral("P.U: 1,65 €"));
    // 3 x 1,65 = 4,95. Losing the decimals would give 3,00 here, so both the unit price and the
    // product show whether the cents were read.
    QCOMPARE(line.text(BasketPart::LineTotal), QStringLiteral("HT: 4,95 €"));

    order();
    const auto mail = mailOf([&] { send(QStringLiteral("achats@dupont.example")); });
    QVERIFY(mail);
    const QString html = QString::fromUtf8(mail->parts.at(QStringLiteral("text/html")));
    // The unit price and the line total share one line of the mail, set apart by three en spaces.
    QVERIFY2(html.contains(QStringLiteral("P.U: 1,65 €&ensp;&ensp;&ensp;HT: 4,95 €")), qPrintable(html));
    QVERIFY2(html.contains(QStringLiteral("Total HT: 4,95 €")), qPrintable(html));
}

void OrderPreviewPageTest::sixtyLineOrderGoesOut()
{
    // Far more than a request line holds once the document is encoded into it.
    signIn(QStringLiteral("riviera"), QStringLiteral("Soleil06"));
    QStringList ordered;
    // One category may not hold sixty articles, so the second fills the gap.
    for (const Category category : {Category::NetworkCable, Category::FibreOptics}) {
        QVERIFY(m_window->chooseCategory(category));
        for (const QString &reference : m_window->shownReferences()) {
            // Leaves the inner loop only; the second category is still opened, and its loop stops
            // at once if sixty are already in.
            if (ordered.size() == 60)
                break;
            QVERIFY(m_window->addToBasket(reference, 1));
            ordered << reference;
        }
    }
    // Guards the test itself: a smaller catalogue would make the document shorter and the check
    // weaker.
    QCOMPARE(ordered.size(), 60);
    m_window->openBasket();
    QCOMPARE(m_window->basketList()->items().count(), 60);
    order();

    const auto mail = mailOf([&] { QCOMPARE(send(Buyer).text, QStringLiteral("Mail envoyé avec succès")); });
    QVERIFY(mail);
    const QString document = QString::fromUtf8(mail->parts.at(QStringLiteral("text/html")));
    // Looks for each reference in its escaped form, the way the document writes it, so a document
    // cut short on its way would be noticed.
    for (const QString &reference : std::as_const(ordered))
        QVERIFY2(document.contains(reference.toHtmlEscaped()), qPrintable(reference));
}

void OrderPreviewPageTest::sentOrdersAreKeptAndReopened()
{
    signIn(QStringLiteral("riviera"), QStringLiteral("Soleil06"));
    QStringList numbers;
    // Different references tell the two documents apart. Each send empties the basket, which lets
    // the next round fill it again.
    for (const char *reference : {"CHANTIER-1", "CHANTIER-2"}) {
        QCOMPARE(fillBasket().size(), 3);
        typeInto(m_window->find("orderReferenceEdit"), QLatin1String(reference));
        order();
        // Collected oldest first, so numbers[1] belongs to the newest order, the one at the top of
        // the list.
        numbers << m_window->find<QLabel>("orderNumberLabel")->text().remove(QStringLiteral("Commande n° "));
        QCOMPARE(send(Buyer).text, QStringLiteral("Mail envoyé avec succès"));
    }

    m_window->backToCategories();
    m_window->tap("historyLink");
    QCOMPARE(m_window->page(), Page::History);
    auto *list = m_window->find<QListWidget>("pastOrderList");
    QCOMPARE(list->count(), 2);
    // Newest first, each with its number, state and reference.
    QVERIFY2(list->item(0)->text().startsWith(QStringLiteral("N° ") + numbers[1]), qPrintable(list->item(0)->text()));
    QVERIFY(list->item(0)->text().contains(QStringLiteral("envoyée")));
    QVERIFY(list->item(0)->text().contains(QStringLiteral("Réf. CHANTIER-2")));
    QVERIFY(list->item(1)->text().startsWith(QStringLiteral("N° ") + numbers[0]));

    // Reopened as it went, with nothing to send.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
    QCOMPARE(m_window->page(), Page::OrderPreview);
    // A reopened order is for reading: no send button, no sender and no invitation to sign in.
    QVERIFY(m_window->find("sendButton")->isHidden());
    QVERIFY(m_window->find("senderRow")->isHidden());
    QVERIFY(m_window->find("signInToSendLink")->isHidden());
    QCOMPARE(m_window->find<QLabel>("orderNumberLabel")->text(), QStringLiteral("Commande n° ") + numbers[1]);
    QVERIFY(m_window->find<QLabel>("sentOnLabel")->text().startsWith(QStringLiteral("Envoyée le ")));
    const QString shown = m_window->previewText(QStringLiteral("CHANTIER-2"));
    QVERIFY(shown.contains(QStringLiteral("CHANTIER-2")));
    QVERIFY(!shown.contains(QStringLiteral("CHANTIER-1")));
    m_window->tap("previewBackButton");
    // Back leads to the list the order was opened from, not to the basket.
    QCOMPARE(m_window->page(), Page::History);

    // Another account sees none of them.
    m_window->backToCategories();
    // Same window and same home folder, so what keeps the orders apart is the account that signs
    // in.
    m_window->tap("signOutLink");
    signIn(QStringLiteral("rbs-achats"), QStringLiteral("Fibre2024"));
    m_window->tap("historyLink");
    QCOMPARE(m_window->find<QListWidget>("pastOrderList")->count(), 0);
    QVERIFY(m_window->find("noOrderLabel")->isVisible());
}

void OrderPreviewPageTest::reorderTellsChangedPricesAndVanishedArticles()
{
    // Articles of this test's own, in the tools' family of "Autres", so that no other test
    // sees them change.
    QVERIFY(
        changeCatalogue(m_server->databasePath(),
                        "INSERT INTO F_Article (AR_Ref, AR_Design, CL_No1, AR_PrixAch, AR_PrixVen) VALUES"
                        " ('OUT9910', 'Pince de réassort', 1001, 10000, 13500),"
                        " ('OUT9920', 'Testeur de réassort', 1001, 10000, 20000);"
                        "INSERT INTO F_ArtStock (AR_Ref, AS_QteSto) VALUES ('OUT9910', 500000), ('OUT9920', 500000);"));
    // For dupont the sale price column is what counts: 13500 is shown as 1,35 €.
    signIn(QStringLiteral("dupont"), QStringLiteral("Volt-42"));
    QVERIFY(m_window->chooseCategory(Category::Others));
    QVERIFY(m_window->addToBasket(QStringLiteral("OUT9910"), 2));
    QVERIFY(m_window->addToBasket(QStringLiteral("OUT9920"), 1));
    m_window->openBasket();
    order();
    QCOMPARE(send(Buyer).text, QStringLiteral("Mail envoyé avec succès"));

    // Since then one article costs more and the other is gone; the basket holds one of the
    // dearer one already.
    QVERIFY(changeCatalogue(m_server->databasePath(),
                            "UPDATE F_Article SET AR_PrixVen = 14200 WHERE AR_Ref = 'OUT9910';"
                            "DELETE FROM F_ArtStock WHERE AR_Ref = 'OUT9920';"
                            "DELETE FROM F_Article WHERE AR_Ref = 'OUT9920';"));
    // The send went back to the categories and emptied the basket, so the line added next is the
    // only one before the reorder.
    QVERIFY(m_window->chooseCategory(Category::Others));
    // One at the new price. Ordering again adds the two of the old order, which makes the quantity
    // of 3 checked below.
    QVERIFY(m_window->addToBasket(QStringLiteral("OUT9910"), 1));

    m_window->backToCategories();
    m_window->tap("historyLink");
    auto *list = m_window->find<QListWidget>("pastOrderList");
    QCOMPARE(list->count(), 1);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
    QCOMPARE(m_window->page(), Page::OrderPreview);
    m_window->dialogs().shown.clear();
    m_window->tap("reorderButton");
    QVERIFY(m_window->settle());

    QCOMPARE(m_window->page(), Page::Basket);
    // Both kinds of news come in one dialog.
    QCOMPARE(m_window->dialogs().shown.size(), 1);
    // 13500 became 14200, hence 1,35 € to 1,42 €. The vanished article is named with its
    // designation, which the catalogue can no longer supply, so it has to come from the kept
    // order.
    QCOMPARE(m_window->dialogs().shown.first().text,
             QStringLiteral("Les articles de cette commande sont dans le panier.\n\n"
                            "Prix changés depuis cette commande :\nOUT9910  P.U: 1,35 € → 1,42 €\n\n"
                            "Articles qui n'existent plus, retirés du panier :\nOUT9920 Testeur de réassort"));
    // One line, merged, at today's price.
    ItemListModel &lines = m_window->basketList()->items();
    QCOMPARE(lines.count(), 1);
    QCOMPARE(lines.item(0).text(BasketPart::Reference), QStringLiteral("OUT9910"));
    QCOMPARE(lines.item(0).text(BasketPart::QuantityText), QStringLiteral("Qté: 3"));
    QCOMPARE(lines.item(0).text(BasketPart::UnitPrice), QStringLiteral("P.U: 1,42 €"));
}

// One window, three buyers one after the other: the sender's address each typed comes back
// to that account only, and a sign-out leaves no text of the account that left.
void OrderPreviewPageTest::eachAccountSeesItsOwnSenderAndNothingOfTheLast()
{
    // Returns the sender field as the account finds it on the preview, before the test types
    // anything.
    const auto preview = [this](const char *login, const char *password) {
        signIn(QString::fromLatin1(login), QString::fromLatin1(password));
        if (m_window->chooseCategory(Category::NetworkCable)
            && m_window->addToBasket(m_window->shownReferences().first(), 1)) {
            m_window->openBasket();
            order();
        }
        return m_window->find<QLineEdit>("senderEmailEdit")->text();
    };
    const auto signOut = [this] {
        m_window->backToCategories();
        m_window->tap("signOutLink");
        [&] { QVERIFY(m_window->settle()); }();
    };

    // First visit of this account, so there is nothing to bring back yet.
    QVERIFY(preview("riviera", "Soleil06").isEmpty());
    QCOMPARE(send(QStringLiteral("achats@riviera-hotels.example")).text, QStringLiteral("Mail envoyé avec succès"));
    // A search left in the field, to show that signing out clears it.
    typeInto(m_window->find("catalogueSearchEdit"), QStringLiteral("câble"));
    signOut();
    QVERIFY(m_window->find<QLineEdit>("catalogueSearchEdit")->text().isEmpty());

    QCOMPARE(preview("rbs-achats", "Fibre2024"), QString());
    // Typed but never sent: the last line of the test expects it back all the same, so an address
    // is kept without a successful send.
    m_window->type("senderEmailEdit", QStringLiteral("achats@rbs.example"));
    signOut();
    // An account that never typed one sees an empty field, even right after two that did.
    QCOMPARE(preview("dupont", "Volt-42"), QString());
    signOut();
    QCOMPARE(preview("riviera", "Soleil06"), QStringLiteral("achats@riviera-hotels.example"));
    signOut();
    QCOMPARE(preview("rbs-achats", "Fibre2024"), QStringLiteral("achats@rbs.example"));
}

void OrderPreviewPageTest::aSingleAddressStaysChosenAfterASend()
{
    signIn(QStringLiteral("rbs-achats"), QStringLiteral("Fibre2024"));
    // The second round is the point: the send clears the order's other fields, but the only
    // address must be chosen again, or the second mail would lack its delivery block.
    for (int round = 0; round < 2; ++round) {
        QVERIFY(!fillBasket().isEmpty());
        QCOMPARE(addresses()->count(), 1);
        QCOMPARE(addresses()->currentIndex(), 0);
        order();
        QCOMPARE(m_window->page(), Page::OrderPreview);
        const std::optional<testing::Mime> mail = mailOf([&] { send(Buyer); });
        QVERIFY(mail);
        // The round is the failure message, to tell a wrong first order from a wrong second one.
        QVERIFY2(QString::fromUtf8(mail->parts.at(QStringLiteral("text/html"))).contains(u"Adresse de livraison"),
                 qPrintable(QStringLiteral("round %1").arg(round)));
    }
}

void OrderPreviewPageTest::severalAddressesAndNoneChosenAsksFirst()
{
    signIn(QStringLiteral("riviera"), QStringLiteral("Soleil06"));
    QVERIFY(!fillBasket().isEmpty());
    QCOMPARE(addresses()->count(), 3);
    // With several addresses none is chosen beforehand, unlike the account with a single one.
    QCOMPARE(addresses()->currentIndex(), -1);
    const QString question = QStringLiteral("Aucune adresse de livraison choisie. Livrer à l'adresse du client ?");
    // Taps the button directly, because the order() helper of this class would answer the question
    // with yes.
    m_window->tap("orderButton");
    QCOMPARE(m_window->dialogs().shown.size(), 1);
    QCOMPARE(m_window->dialogs().shown[0].text, question);
    QCOMPARE(m_window->dialogs().shown[0].kind, MessageKind::Question);
    // No means the buyer wants to choose: the basket stays open and no order is built.
    m_window->dialogs().answer(QMessageBox::No);
    QCOMPARE(m_window->page(), Page::Basket);

    m_window->tap("orderButton");
    m_window->dialogs().answer(QMessageBox::Yes);
    QVERIFY(m_window->settle());
    QCOMPARE(m_window->page(), Page::OrderPreview);
    // Delivering to the customer's own address adds no delivery block.
    QVERIFY(!m_window->previewText().contains(QStringLiteral("Adresse de livraison")));

    // Once one is chosen, nothing is asked.
    m_window->tap("previewBackButton");
    addresses()->setCurrentIndex(2);
    // The window's own order(), not the helper: a question asked by mistake would stay in `shown`
    // and fail the next check.
    m_window->order();
    QVERIFY(m_window->dialogs().shown.isEmpty());
    // The new document replaces the one shown before.
    QTRY_VERIFY(m_window->previewText().contains(QStringLiteral("Adresse de livraison")));
}

// A guest fills a basket at the guest's prices, then signs in to send it: the basket takes
// the account's prices at once, and says so; the mail goes at the prices shown.
void OrderPreviewPageTest::aGuestsBasketTakesTheAccountsPricesAtItsSignIn()
{
    signIn({}, {});
    QVERIFY(m_window->chooseCategory(Category::NetworkCable));
    QVERIFY(m_window->addToBasket(QStringLiteral("CAB0200"), 1));
    QVERIFY(m_window->addToBasket(QStringLiteral("CAB0210"), 100));
    m_window->openBasket();
    // A hundred of the second article make the change of price weigh in the total later on.
    QCOMPARE(basketPrices(), (QMap<QString, QString>{{"CAB0200", "P.U: 1,15 €"}, {"CAB0210", "P.U: 1,65 €"}}));
    order();
    QCOMPARE(m_window->page(), Page::OrderPreview);
    // Emptied before the sign-in, whose single dialog is counted below.
    m_window->dialogs().shown.clear();
    m_window->tap("signInToSendLink");
    QCOMPARE(m_window->page(), Page::Login);
    signIn(QStringLiteral("rbs-achats"), QStringLiteral("Fibre2024"));
    QCOMPARE(m_window->dialogs().shown.size(), 1);
    const QString told = m_window->dialogs().shown[0].text;
    // Each article is named with its old and its new price.
    QVERIFY2(told.contains(u"CAB0200  P.U: 1,15 € → 0,95 €") && told.contains(u"CAB0210  P.U: 1,65 € → 1,35 €"),
             qPrintable(told));
    m_window->openBasket();
    QCOMPARE(basketPrices(), (QMap<QString, QString>{{"CAB0200", "P.U: 0,95 €"}, {"CAB0210", "P.U: 1,35 €"}}));
    // 1 x 0,95 + 100 x 1,35 = 135,95; the guest's prices would have given 166,15.
    QCOMPARE(m_window->find<QLabel>("basketTotalLabel")->text(), QStringLiteral("Total HT: 135,95 €"));
    order();
    const auto mail = mailOf([&] { QCOMPARE(send(Buyer).text, QStringLiteral("Mail envoyé avec succès")); });
    QVERIFY(mail);
    const QString html = QString::fromUtf8(mail->parts.at(QStringLiteral("text/html")));
    QVERIFY2(html.contains(u"P.U: 0,95 €") && html.contains(u"HT: 135,00 €"), qPrintable(html));
    // The guest's price must be gone from the mail, not merely joined by the new one.
    QVERIFY(!html.contains(u"1,15 €"));
}

// Prices agreed or articles removed between the basket and the order: "COMMANDER" takes the
// catalogue as it is now, names every change, and the mail goes at the prices shown.
void OrderPreviewPageTest::theBasketIsCheckedBeforeTheOrder()
{
    // An article of this test's own, so it can be deleted without harm to the others. Its sale
    // price of 12000 would read 1,20 €, yet this account sees 1,35 €: it is not priced from that
    // column alone.
    QVERIFY(changeCatalogue(m_server->databasePath(),
                            "INSERT INTO F_Article (AR_Ref, AR_Design, CL_No1, AR_PrixAch, AR_PrixVen) VALUES"
                            " ('OUT9930', 'Pince à sertir de chantier', 1001, 10000, 12000);"
                            "INSERT INTO F_ArtStock (AR_Ref, AS_QteSto) VALUES ('OUT9930', 500000);"));
    signIn(QStringLiteral("rbs-achats"), QStringLiteral("Fibre2024"));
    QVERIFY(m_window->chooseCategory(Category::NetworkCable));
    QVERIFY(m_window->addToBasket(QStringLiteral("CAB0200"), 2));
    QVERIFY(m_window->chooseCategory(Category::Others));
    QVERIFY(m_window->addToBasket(QStringLiteral("OUT9930"), 1));
    // Done behind the window's back, with both articles already in the basket: a price agreed for
    // customer CLT001, where 20000 reads 2,00 €, and one article removed.
    QVERIFY(changeCatalogue(m_server->databasePath(),
                            "INSERT INTO F_ArtClient (AR_Ref, CT_Num, AC_PrixVen, AC_Coef) VALUES"
                            " ('CAB0200', 'CLT001', 20000, NULL);"
                            "DELETE FROM F_ArtStock WHERE AR_Ref = 'OUT9930';"
                            "DELETE FROM F_Article WHERE AR_Ref = 'OUT9930';"));
    // The cable belongs to the shared catalogue and other tests expect its usual price. The guard
    // also runs when a check fails and the test returns early.
    const auto restore = qScopeGuard(
        [this] { changeCatalogue(m_server->databasePath(), "DELETE FROM F_ArtClient WHERE AR_Ref = 'CAB0200';"); });
    m_window->openBasket();
    // The basket still shows what it was filled with; opening it does not ask the catalogue again.
    QCOMPARE(basketPrices(), (QMap<QString, QString>{{"CAB0200", "P.U: 0,95 €"}, {"OUT9930", "P.U: 1,35 €"}}));
    order();
    // The helper leaves this dialog alone, since its text does not begin with the question about
    // the address.
    QCOMPARE(m_window->dialogs().shown.size(), 1);
    QCOMPARE(m_window->dialogs().shown[0].text,
             QStringLiteral("Le panier a été mis à jour avec le catalogue d'aujourd'hui.\n\n"
                            "Prix changés :\nCAB0200  P.U: 0,95 € → 2,00 €\n\n"
                            "Articles qui n'existent plus, retirés du panier :\nOUT9930 Pince à sertir de chantier\n\n"
                            "Relisez le bon de commande avant de l'envoyer."));
    QCOMPARE(m_window->page(), Page::OrderPreview);
    // The removed article has left the basket and the order went on with what remained.
    QCOMPARE(basketPrices(), (QMap<QString, QString>{{"CAB0200", "P.U: 2,00 €"}}));
    const auto mail = mailOf([&] { QCOMPARE(send(Buyer).text, QStringLiteral("Mail envoyé avec succès")); });
    QVERIFY(mail);
    const QString html = QString::fromUtf8(mail->parts.at(QStringLiteral("text/html")));
    // 2 x 2,00 = 4,00, the same prices as on the preview.
    QVERIFY2(html.contains(u"P.U: 2,00 €") && html.contains(u"HT: 4,00 €"), qPrintable(html));
    QVERIFY(!html.contains(u"OUT9930"));
}

// The server out of reach, the basket is checked against the lists kept on this computer, and
// the preview says of when its prices are.
void OrderPreviewPageTest::withoutTheServerThePreviewSaysWhosePricesItShows()
{
    signIn(QStringLiteral("dupont"), QStringLiteral("Volt-42"));
    QVERIFY(m_window->chooseCategory(Category::NetworkCable));
    QVERIFY(m_window->addToBasket(QStringLiteral("CAB0210"), 3));
    m_window->openBasket();
    // Stopped once the basket is open: signing in and choosing the category have already brought
    // in the lists it is checked against.
    m_server->stop();
    // The server is shared, so it must run again for whatever follows, even when a check below
    // fails.
    const auto back = qScopeGuard([this] { m_server->start(); });
    order();
    QCOMPARE(m_window->page(), Page::OrderPreview);
    // The missing server is not announced in a dialog; the addition to the order's number is what
    // tells the buyer.
    QVERIFY(m_window->dialogs().shown.isEmpty());
    const QString number = m_window->find<QLabel>("orderNumberLabel")->text();
    // Anchored at the end, so the date and time must be the last thing in the label.
    static const QRegularExpression keptAt(QStringLiteral(" · prix du \\d\\d/\\d\\d/\\d{4} à \\d\\d:\\d\\d$"));
    QVERIFY2(keptAt.match(number).hasMatch(), qPrintable(number));
    QCOMPARE(basketPrices(), (QMap<QString, QString>{{"CAB0210", "P.U: 1,65 €"}}));
}

QTEST_MAIN(OrderPreviewPageTest)
#include "OrderPreviewPageTest.moc"
