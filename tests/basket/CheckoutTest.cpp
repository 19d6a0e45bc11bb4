// The order's life against the real demo server: the order sent and kept is the one prepared,
// whatever the basket does meanwhile; a lost answer is kept as "maybe sent", and a new send
// of that order within ten minutes is asked about first; an order that cannot reach the
// server waits for it, then goes once.

#include "basket/Checkout.h"
#include "basket/Basket.h"
#include "basket/CustomerRecord.h"
#include "basket/DeliveryAddresses.h"
#include "basket/OrderHistory.h"
#include "basket/WaitingOrders.h"
#include "server/proxy/RemoteCalls.h"
#include "server/proxy/TClientModule2.h"
#include "signin/SignIn.h"
#include "storage/LocalDatabase.h"
#include "tests/demo-server/DemoServerProcess.h"
#include "tests/faults/FaultyServerProcess.h"
#include "tests/support/LocalDatabaseFolder.h"
#include "tests/support/MimeMessage.h"

using namespace solbargo;

namespace {

// The checkout's clock starts here in each test, which is why the order numbers below contain
// 20261215.
const QDateTime Noon(QDate(2026, 12, 15), QTime(12, 0));

// Runs a signed-in customer with a filled basket against the demo server, reached through a second
// process that can refuse connections or spoil a chosen call. The signals of the checkout end up
// as words in one list, events, so a test can compare what was told and in what order.
struct CheckoutTest : solbargo::testing::LocalDatabaseFolder {
    // Both processes serve the whole suite, so the outbox keeps the mails of earlier tests. That
    // is why the tests list it first and then look only at what is new.
    static inline std::unique_ptr<demo::test::DemoServerProcess> server;
    static inline std::unique_ptr<FaultyServerProcess> faulty;
    static void SetUpTestSuite()
    {
        server = std::make_unique<demo::test::DemoServerProcess>();
        // Needs the port of the server started just before; the teardown stops the two in the
        // opposite order.
        faulty = std::make_unique<FaultyServerProcess>(server->port());
    }
    static void TearDownTestSuite()
    {
        faulty.reset();
        server.reset();
    }

    // Members are built in the order they are declared, and this order matters: settings before
    // the module and the sign-in that read them, calls before the objects that use them, the
    // database before its history.
    DeploymentSettings settings = withFaultyPort(server->clientSettings());
    TClientModule2 module{settings};
    RemoteCalls calls;
    SignIn signIn{calls, settings.guestLogin, settings.guestPassword};
    DeliveryAddresses addresses{calls};
    LocalDatabase database{path()};
    OrderHistory history{database};
    Basket basket;
    Checkout checkout{
        calls, basket, addresses, {QStringLiteral("https://site.test/banner.png"), QStringLiteral("x@site.test")}};
    QDateTime now = Noon;
    QStringList events;

    static DeploymentSettings withFaultyPort(DeploymentSettings settings)
    {
        settings.port = faulty->port();
        return settings;
    }

    void SetUp() override
    {
        // The faulty process outlives each test, so a fault set by an earlier one would otherwise
        // still act on this sign-in.
        faulty->clearFaults();
        calls.setModule(&module);
        checkout.setHistory(&history);
        // The lambda reads the member at each call, so a test moves the checkout's time just by
        // assigning now.
        checkout.setClock([this] { return now; });
        QObject::connect(&checkout, &Checkout::sent, [this] { events << QStringLiteral("sent"); });
        QObject::connect(&checkout, &Checkout::waiting, [this] { events << QStringLiteral("waiting"); });
        QObject::connect(&checkout, &Checkout::repeatQuestioned, [this] { events << QStringLiteral("asked"); });
        QObject::connect(&checkout, &Checkout::failed,
                         [this](const Failure &failure) { events << QStringLiteral("failed: ") + failure.text; });
        QObject::connect(&checkout, &Checkout::maybeSent,
                         [this](const Failure &failure) { events << QStringLiteral("maybe: ") + failure.text; });
        bool in = false;
        QObject::connect(&signIn, &SignIn::customerSignedIn, [&] { in = true; });
        signIn.signInAsCustomer(QStringLiteral("rbs-achats"), QStringLiteral("Fibre2024"));
        // The sign-in answers later, through the event loop. If it fails, the fatal assertion in
        // SetUp keeps the test body from running without a customer.
        ASSERT_TRUE(runUntil([&] { return in; }));
        basket.add({.reference = QStringLiteral("CAB0210"),
                    .designation = QStringLiteral("Câble A"),
                    .unitPrice = 1.35,
                    .quantity = 3});
        basket.add({.reference = QStringLiteral("OUT0040"),
                    .designation = QStringLiteral("Pince B"),
                    .unitPrice = 23.1,
                    .quantity = 1});
        basket.setOrderReference(QStringLiteral("Chantier 7"));
    }
    // Lets running calls end while the module, the database and the other members still exist.
    void TearDown() override { calls.waitForAll(); }

    const OrderMail &prepare()
    {
        return checkout.prepare(signIn.accountNumber(), customerRecordOf(signIn.customerTable()));
    }
    QStringList outbox() const { return solbargo::testing::mailFiles(server->outboxPath()); }
    // Both conditions are needed: before a send starts nothing is being sent, and an event may
    // come while the send is still finishing. As one old event is enough to satisfy it, a test
    // that sends again must clear events first.
    bool settled()
    {
        return runUntil([this] { return !checkout.isSending() && !events.isEmpty(); });
    }
};

} // namespace

TEST_F(CheckoutTest, TheOrderSentAndKeptIsTheOnePrepared)
{
    const QStringList before = outbox();
    // A copy, so that the order can still be compared after the checkout has sent it and moved on.
    const OrderMail order = prepare();
    EXPECT_EQ(order.number, QStringLiteral("CLT001-20261215-1"));
    // Changed after the preview was made: not what the buyer saw, so not what goes.
    basket.add({.reference = QStringLiteral("ZZZ9999"), .unitPrice = 99, .quantity = 1});
    basket.setOrderReference(QStringLiteral("changée"));
    checkout.send(QStringLiteral("achats@rbs.example"));
    ASSERT_TRUE(settled());
    EXPECT_EQ(events, QStringList{"sent"});

    const auto mail = solbargo::testing::onlyNewMail(server->outboxPath(), before);
    ASSERT_TRUE(mail);
    const QString html = QString::fromUtf8(mail->parts.at(QStringLiteral("text/html")));
    EXPECT_TRUE(html.contains(QStringLiteral("CAB0210")) && html.contains(QStringLiteral("OUT0040")));
    EXPECT_FALSE(html.contains(QStringLiteral("ZZZ9999")));

    const std::vector<PastOrder> kept = history.list(QStringLiteral("CLT001"));
    ASSERT_EQ(kept.size(), 1u);
    const PastOrder whole = history.find(QStringLiteral("CLT001"), kept[0].id);
    EXPECT_EQ(whole.number, order.number);
    EXPECT_EQ(whole.reference, QStringLiteral("Chantier 7"));
    EXPECT_EQ(whole.lines.size(), 2u);
    // 4.05 + 23.10 = 27.15: the 99 of the line added after the preview is not in it.
    EXPECT_DOUBLE_EQ(whole.total, 3 * 1.35 + 23.1);
    EXPECT_EQ(whole.document, order.document);
    EXPECT_EQ(whole.state, PastOrder::State::Sent);
    // The whole basket is emptied once the order is sent, including the line added after the
    // preview.
    EXPECT_TRUE(basket.isEmpty());
    EXPECT_TRUE(basket.orderNumber().isEmpty());
}

TEST_F(CheckoutTest, ALostAnswerIsKeptAsMaybeSentAndARepeatIsAskedForTenMinutes)
{
    prepare();
    faulty->setFault(QStringLiteral("EmailSmtp"), QStringLiteral("cut"));
    checkout.send(QStringLiteral("achats@rbs.example"));
    ASSERT_TRUE(settled());
    ASSERT_EQ(events.size(), 1);
    EXPECT_TRUE(events[0].startsWith(QStringLiteral("maybe: La commande a peut-être été envoyée.")))
        << events[0].toStdString();
    // The time comes from the clock given in SetUp, and the ten minutes below are counted from it.
    EXPECT_EQ(basket.maybeSentAt(), Noon);
    EXPECT_EQ(basket.count(), 2) << "the basket stays until the buyer knows";
    const std::vector<PastOrder> kept = history.list(QStringLiteral("CLT001"));
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0].state, PastOrder::State::MaybeSent);

    faulty->clearFaults();
    // The limit is tried on both sides: 599 seconds still asks, 600 sends. Being asked does not
    // restart the ten minutes, or the send at 600, one second after the last question, would be
    // asked about too. The sending case must come last, since it ends the order.
    const struct {
        int secondsLater;
        const char *outcome;
    } cases[] = {{60, "asked"}, {10 * 60 - 1, "asked"}, {10 * 60, "sent"}};
    for (const auto &c : cases) {
        events.clear();
        now = Noon.addSecs(c.secondsLater);
        const QStringList before = outbox();
        checkout.send(QStringLiteral("achats@rbs.example"));
        ASSERT_TRUE(settled());
        EXPECT_EQ(events, QStringList{QString::fromLatin1(c.outcome)}) << c.secondsLater;
        // A question alone must send nothing: the outbox grows by one mail only in the case that
        // ends as "sent".
        EXPECT_EQ(outbox().size(), before.size() + (events == QStringList{"sent"} ? 1 : 0)) << c.secondsLater;
    }
    // Sent in the end: the same number, now sent.
    const std::vector<PastOrder> after = history.list(QStringLiteral("CLT001"));
    ASSERT_EQ(after.size(), 1u);
    EXPECT_EQ(after[0].state, PastOrder::State::Sent);
}

TEST_F(CheckoutTest, WhatDoesNotGoSaysWhy)
{
    const struct {
        const char *sender;
        bool refused; // the server out of reach
        bool kept; // a history to keep a waiting order in
        const char *outcome;
    } cases[] = {
        {"", false, true, "failed: Verifier votre adresse EMail"},
        {"achats", false, true, "failed: Verifier votre adresse EMail"},
        {"achats@rbs.example", true, false, "failed: Le serveur ne répond pas."},
    };
    // Prepared once for all the cases: a send that fails leaves the prepared order ready for the
    // next try.
    prepare();
    for (const auto &c : cases) {
        events.clear();
        // Without a history there is nowhere to keep a waiting order, so the server out of reach
        // ends in "failed" and not in "waiting".
        checkout.setHistory(c.kept ? &history : nullptr);
        if (c.refused)
            faulty->refuse();
        const QStringList before = outbox();
        checkout.send(QString::fromLatin1(c.sender));
        ASSERT_TRUE(settled());
        ASSERT_EQ(events.size(), 1) << c.sender;
        EXPECT_TRUE(events[0].startsWith(QString::fromUtf8(c.outcome))) << events[0].toStdString();
        EXPECT_EQ(outbox(), before);
        EXPECT_EQ(basket.count(), 2) << "an order that did not go and is not kept stays in the basket";
        // Undone after each case, because the faulty process is shared with the next case and with
        // the other tests.
        faulty->accept();
    }
    EXPECT_TRUE(history.list(QStringLiteral("CLT001")).empty());
}

// The server out of reach: the order is kept waiting with all its send needs, the basket
// emptied; it goes once when the server answers again, and never a second time.
TEST_F(CheckoutTest, AnOrderThatCannotReachTheServerWaitsThenGoesOnce)
{
    const OrderMail prepared = prepare();
    // A refused connection means that the order cannot have arrived, so it may wait and go later
    // by itself. An answer cut off, as in the test above, leaves that open and gives "maybe".
    faulty->refuse();
    const QStringList before = outbox();
    checkout.send(QStringLiteral("achats@rbs.example"));
    ASSERT_TRUE(settled());
    EXPECT_EQ(events, QStringList{"waiting"});
    EXPECT_TRUE(basket.isEmpty());
    const std::vector<PastOrder> kept = history.waiting(QStringLiteral("CLT001"));
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0].number, prepared.number);
    EXPECT_EQ(kept[0].sender, QStringLiteral("achats@rbs.example"));
    EXPECT_EQ(kept[0].subject, prepared.subject);
    EXPECT_EQ(kept[0].document, prepared.document);

    // Made after the checkout has finished and linked to it only by the history, as after a
    // restart: all that the later send needs must have been stored.
    WaitingOrders waiting{calls};
    waiting.setHistory(&history);
    waiting.setRetryDelays(100, 400);
    QStringList wentOut;
    QObject::connect(&waiting, &WaitingOrders::wentOut, [&](const QString &number) { wentOut << number; });
    waiting.signedIn(QStringLiteral("CLT001"));
    // Lets the first try run to its end against the refusing server, so that the count below is
    // the one after a failure.
    ASSERT_TRUE(runUntil([&] { return !calls.running(); }));
    EXPECT_EQ(waiting.count(), 1) << "still out of reach: it waits";

    faulty->accept();
    // Nothing calls waiting between accept() and this point, so the order goes out by its own
    // retries.
    ASSERT_TRUE(runUntil([&] { return !wentOut.isEmpty(); }));
    EXPECT_EQ(wentOut, QStringList{prepared.number});
    EXPECT_EQ(waiting.count(), 0);
    EXPECT_EQ(history.list(QStringLiteral("CLT001")).front().state, PastOrder::State::Sent);
    // Further answers of the server send nothing more.
    waiting.serverAnswered();
    waiting.signedIn(QStringLiteral("CLT001"));
    ASSERT_TRUE(runUntil([&] { return !calls.running(); }));
    // Read only after the further triggers have run their calls to the end, so a second mail sent
    // by them would be in the outbox by now.
    const auto mail = solbargo::testing::onlyNewMail(server->outboxPath(), before);
    ASSERT_TRUE(mail);
    // A subject with accents travels as encoded words in the mail header and has to be decoded
    // before it is compared.
    EXPECT_EQ(solbargo::testing::Mime::decodeWords(mail->headers.at(QStringLiteral("subject"))), prepared.subject);
    EXPECT_EQ(mail->headers.at(QStringLiteral("from")), QStringLiteral("achats@rbs.example"));
}

// A send that may have reached the server is never made again without the buyer: its answer
// lost, or the application stopped in the middle of it.
TEST_F(CheckoutTest, AWaitingOrderWhoseSendWasCutShortIsNeverSentAgain)
{
    prepare();
    faulty->refuse();
    checkout.send(QStringLiteral("achats@rbs.example"));
    ASSERT_TRUE(settled());
    faulty->accept();
    const qint64 id = history.waiting(QStringLiteral("CLT001")).front().id;

    const struct {
        const char *what;
        // The first case writes into the history what a process stopped during a send leaves
        // behind, the state Sending. The second lets a real send start and loses its answer.
        std::function<void()> cut;
        const char *told;
    } cases[] = {
        {"stopped while it was being sent",
         [&] { history.move(QStringLiteral("CLT001"), id, PastOrder::State::Waiting, PastOrder::State::Sending, now); },
         "L'envoi de la commande n° CLT001-20261215-1 a été interrompu : elle a peut-être été envoyée."},
        {"its answer lost", [&] { faulty->setFault(QStringLiteral("EmailSmtp"), QStringLiteral("cut")); },
         "La commande en attente n° CLT001-20261215-1 a peut-être été envoyée."},
    };
    for (const auto &c : cases) {
        // The first case leaves the order as MaybeSent, and this puts it back to Waiting for the
        // second. In the first case it is Waiting already.
        history.move(QStringLiteral("CLT001"), id, PastOrder::State::MaybeSent, PastOrder::State::Waiting, now);
        c.cut();
        // A new object for each case, so that what it knows of the order comes from the history
        // alone.
        WaitingOrders waiting{calls};
        waiting.setHistory(&history);
        QStringList told;
        QObject::connect(&waiting, &WaitingOrders::maybeSent, [&](const Failure &failure) { told << failure.text; });
        waiting.signedIn(QStringLiteral("CLT001"));
        // Waits for the calls as well as for the message: the outbox is listed just below, and a
        // send still running could add its mail after that.
        ASSERT_TRUE(runUntil([&] { return !told.isEmpty() && !calls.running(); })) << c.what;
        EXPECT_TRUE(told.first().startsWith(QString::fromUtf8(c.told))) << c.what << told.first().toStdString();
        faulty->clearFaults();
        // Listed once the faults are cleared: from here a repeated send would get through, so an
        // unchanged outbox shows that none was tried.
        const QStringList before = outbox();
        waiting.serverAnswered();
        waiting.signedIn(QStringLiteral("CLT001"));
        ASSERT_TRUE(runUntil([&] { return !calls.running(); }));
        EXPECT_EQ(outbox(), before) << c.what;
        EXPECT_EQ(history.find(QStringLiteral("CLT001"), id).state, PastOrder::State::MaybeSent) << c.what;
        // An order that may have gone no longer counts as waiting; it stays in the history as
        // MaybeSent.
        EXPECT_EQ(waiting.count(), 0) << c.what;
    }
}

// A line whose article has moved to another category is found there, not called gone; an
// article no category holds leaves the basket, named.
TEST_F(CheckoutTest, TheCheckLooksInEveryCategoryBeforeCallingAnArticleGone)
{
    // Replaces the lines from SetUp, which have no category, by two whose category is wrong: the
    // catalogue has CAB0210 elsewhere and ZZZ0001 nowhere.
    basket.clear();
    basket.add({.reference = QStringLiteral("CAB0210"),
                .designation = QStringLiteral("Cordon RJ45 Cat5e F/UTP 2 m"),
                .unitPrice = 1.35,
                .quantity = 3,
                .category = Category::Others});
    basket.add({.reference = QStringLiteral("ZZZ0001"),
                .designation = QStringLiteral("Article disparu"),
                .unitPrice = 9,
                .quantity = 1,
                .category = Category::NetworkCable});
    // Optional, so that "no report yet" differs from a report with an empty text.
    std::optional<QString> report;
    QObject::connect(&checkout, &Checkout::basketChecked,
                     [&](const QString &text, const QDateTime &, bool) { report = text; });
    checkout.checkBasket(QStringLiteral("CLT001"), StockShown::Real, true);
    ASSERT_TRUE(runUntil([&] { return report.has_value(); }));
    // Only the withdrawn article is named: CAB0210 was found in another category, and that alone
    // is not reported to the buyer.
    EXPECT_EQ(*report, QStringLiteral("Le panier a été mis à jour avec le catalogue d'aujourd'hui.\n\n"
                                      "Articles qui n'existent plus, retirés du panier :\nZZZ0001 Article disparu\n\n"
                                      "Relisez le bon de commande avant de l'envoyer."));
    ASSERT_EQ(basket.count(), 1);
    EXPECT_EQ(basket.line(0).reference, QStringLiteral("CAB0210"));
    EXPECT_EQ(basket.line(0).unitPrice, 1.35);
}
