/*
 * Runs the demo server as a process and follows the orders that customers mail through it, from
 * the EmailSmtp call to the .eml files in the outbox and, with --smtp, to a listening SMTP server.
 * A test signs in first, as the session decides which account sends. It then sends through the
 * client proxy, which turns error replies into exceptions, or through postOrder, which hands back
 * the raw reply so that status and message can be compared exactly. Each test starts servers of
 * its own, so the counts of files, mails and log lines begin at zero.
 */
#include "DemoAccounts.h"
#include "DemoServerProcess.h"
#include "ErrorReply.h"
#include "SmtpListener.h"
#include "server/proxy/TClientModule2.h"
#include "server/wire/HttpClient.h"

#include "server/json/JsonValue.h"
#include "tests/support/MimeMessage.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>

using namespace solbargo;
using solbargo::demo::test::DemoServerProcess;
using solbargo::demo::test::errorMemberOf;
using solbargo::demo::test::signInAs;
using solbargo::demo::test::SmtpListener;

namespace {

// A purchase order as the application builds it.
QString orderDocument(int lines)
{
    // The text mixes what a mail has to carry intact: accents, euro signs, entities, and
    // attributes with and without quotes. The reference CHANTIER-42 doubles as the marker that
    // must not turn up in the log. The account in it is CLT001 whoever sends; only the subject is
    // written for the sender.
    QString html = QStringLiteral(
        "<HTML><head><meta name=\"viewport\" content=\"width=device-width, initial-scale=1.0\"><style>img {  width: "
        "100%;"
        "  height: auto;}</style></head><BODY><img src=\"https://www.solbargo.example/banniere.png\" alt=\"SOLBARGO "
        "picture!\" />"
        "<h1 align=\"left\"><font color=\"#558558\">BON DE COMMANDE</font></h1><br/><br/><br/>Créé par SOLBARGO le "
        "15/12/2026 à 10:42:17<br/><br/><br/><font color=#2b4d6a><strong>Informations client</strong></font><br/>"
        "<table border=6 cellspacing=6 cellpadding=5 bordercolor=\"green\" ><tr><td>Numéro: CLT001<br/>Intitulé: "
        "Réseaux "
        "Bretagne Services<br/><font color=\"red\">Référence de commande: "
        "[CHANTIER-42]</font><br/></td></tr></table><br/><br/>"
        "<br/><br/><font color=#2b4d6a><strong>Liste des articles commandés</strong></font><br/>"
        "<table border=6 cellspacing=6 cellpadding=5 bordercolor=\"green\" >");
    for (int i = 1; i <= lines; ++i)
        html +=
            QStringLiteral("<tr><td>%1.[CAB%2]-Cordon RJ45 Cat6 U/UTP gris 2 m<br>&ensp;P.U: 2,10 €&ensp;&ensp;&ensp;"
                           "HT: 21,00 €<br></td><td><div style=\"text-align:right\">10</div></td></tr>")
                .arg(i)
                .arg(i * 10, 4, 10, QLatin1Char('0'));
    // The document has no line break anywhere, so it reaches the server as one long line, which
    // the mail format cannot carry unencoded.
    return html
           + QStringLiteral("</table><br/><br/><strong>En attente d'un AR de commande</strong><br/><br/>"
                            "Cordialement,<br/><br/></BODY></HTML>");
}

QStringList outboxFiles(const DemoServerProcess &server)
{
    // Bare file names in order of name; callers put the outbox path in front of them.
    return QDir(server.outboxPath()).entryList({QStringLiteral("*.eml")}, QDir::Files, QDir::Name);
}

QByteArray readFile(const QString &path)
{
    // A file that cannot be opened reads as empty, and the comparisons of the callers then fail.
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The subject of an order, as the application writes it for the account.
QString subjectFor(const char *ctNum)
{
    // One arg() fills both places: for CLT003 the subject names CLT003 after "Solbar-Commande" and
    // again in the order number "CLT003-20261215-1". The server compares the account named here
    // with that of the session.
    return QStringLiteral("Solbar-Commande %1 du 15/12/2026 à 10:42:17 — n° %1-20261215-1").arg(QLatin1String(ctNum));
}

// The default subject of postOrder, so it suits only sessions signed in as CLT001.
const QString kSubject = subjectFor("CLT001");

} // namespace

TEST(Mail, TheOrderIsWrittenAsAStandardMimeMessage)
{
    DemoServerProcess server;
    TClientModule2 module(server.clientSettings());
    ASSERT_TRUE(signInAs(module, "CLT001"));
    const QString html = orderDocument(12);
    ASSERT_TRUE(module.ServerMethods1Client()->EmailSmtp(QStringLiteral("acheteur@client.example"),
                                                         QStringLiteral("commercial.ouest@solbargo.example"), kSubject,
                                                         html));
    const QStringList files = outboxFiles(server);
    // An ASSERT, as files[0] is read next and would be out of range on an empty list.
    ASSERT_EQ(files.size(), 1);
    const QByteArray eml = readFile(QDir(server.outboxPath()).filePath(files[0]));

    // Splitting at LF leaves the CR on each line, so the limit of 78 counts it. The piece after
    // the last LF is empty, which is why an empty line passes the CR check.
    for (const QByteArray &line : eml.split('\n')) {
        EXPECT_LE(line.size(), 78) << "a line longer than mail allows";
        EXPECT_TRUE(line.isEmpty() || line.endsWith('\r')) << "a line without CR LF";
        // char may be signed, and a byte such as 0xC3 would then be negative and slip through the
        // comparison; the cast prevents that.
        EXPECT_FALSE(std::ranges::any_of(line, [](char c) { return static_cast<unsigned char>(c) >= 0x80; }))
            << "8-bit bytes in the message: headers must be encoded";
    }
    const solbargo::testing::Mime mime = solbargo::testing::Mime::parse(eml);
    EXPECT_EQ(mime.headers.at(QStringLiteral("from")), QStringLiteral("acheteur@client.example"));
    EXPECT_EQ(mime.headers.at(QStringLiteral("to")), QStringLiteral("commercial.ouest@solbargo.example"));
    // The subject holds "à", "—" and "°", so in the message it stands as encoded words, which are
    // decoded before the comparison.
    EXPECT_EQ(solbargo::testing::Mime::decodeWords(mime.headers.at(QStringLiteral("subject"))), kSubject);
    EXPECT_EQ(mime.headers.at(QStringLiteral("mime-version")), QStringLiteral("1.0"));
    EXPECT_TRUE(mime.headers.at(QStringLiteral("content-type")).startsWith(QStringLiteral("multipart/alternative")));
    EXPECT_TRUE(mime.headers.contains(QStringLiteral("date")));
    EXPECT_TRUE(mime.headers.contains(QStringLiteral("message-id")));
    // Checked with ASSERT because at() on a missing part would throw and hide the reason.
    ASSERT_TRUE(mime.parts.contains(QStringLiteral("text/html")));
    EXPECT_EQ(QString::fromUtf8(mime.parts.at(QStringLiteral("text/html"))), html) << "the HTML arrives byte for byte";
    ASSERT_TRUE(mime.parts.contains(QStringLiteral("text/plain")));
    const QString plain = QString::fromUtf8(mime.parts.at(QStringLiteral("text/plain")));
    // The plain part is derived from the HTML: the last of the twelve lines must be there, and the
    // next check finds no tag left over.
    EXPECT_TRUE(plain.contains(QStringLiteral("12.[CAB0120]-Cordon RJ45 Cat6 U/UTP gris 2 m"))) << plain.toStdString();
    EXPECT_FALSE(plain.contains(QLatin1Char('<')));

    // Nothing of the mail goes to the log, up to the line of its request.
    EXPECT_FALSE(server.logThrough(QStringLiteral("EmailSmtp 200")).contains(QStringLiteral("CHANTIER-42")));
}

TEST(Mail, RefusesWhatCouldForgeHeadersOrIsEmptyWithAClearError)
{
    DemoServerProcess server;
    TClientModule2 module(server.clientSettings());
    // No sales contact: orders go to the order desk.
    ASSERT_TRUE(signInAs(module, "CLT002"));
    // The subject names the session's own account, so that a refusal below comes from the fault in
    // the case and not from the account check.
    const QString subject = subjectFor("CLT002");
    // These are parts of the expected messages; the exception's text is searched for them, since
    // it may have more around them.
    const char *badSender = "Adresse de l'expéditeur invalide : indiquez une seule adresse e-mail, sans nom ni liste";
    const char *badRecipient = "Adresse du destinataire invalide : indiquez une seule adresse e-mail";
    const char *badSubject = "Objet du message refusé : il contient un saut de ligne ou un caractère de contrôle.";
    struct Case {
        const char *from, *to;
        QString subject;
        QString html;
        const char *error;
    };
    const QString order = orderDocument(1);
    // Each case has one fault and is sound otherwise. Line breaks come as CR LF, LF alone and CR
    // alone, because any of them might end a header for some mail program; a tab is refused in a
    // subject as well. Lists are tried with a semicolon and with a comma. The long subject is 1001
    // ASCII letters, hence 1001 bytes, one more than allowed. Blank text, of spaces or line
    // breaks, counts as empty.
    const Case refused[] = {
        {"a@client.example\r\nBcc: victim@other.example", "commandes@solbargo.example", subject, order, badSender},
        {"a@client.example", "commandes@solbargo.example\nBcc: victim@other.example", subject, order, badRecipient},
        {"a@client.example", "commandes@solbargo.example", subject + QStringLiteral("\r\nBcc: victim@other.example"),
         order, badSubject},
        {"a@client.example", "commandes@solbargo.example", subject + QStringLiteral("\n"), order, badSubject},
        {"a@client.example", "commandes@solbargo.example", QStringLiteral("Commande\rX"), order, badSubject},
        {"a@client.example", "commandes@solbargo.example", QStringLiteral("Commande\tX"), order, badSubject},
        {"a@client.example", "commandes@solbargo.example;direction@solbargo.example", subject, order, badRecipient},
        {"a@client.example", "commandes@solbargo.example, direction@solbargo.example", subject, order, badRecipient},
        {"a@client.example, b@client.example", "commandes@solbargo.example", subject, order, badSender},
        {"Acheteur <a@client.example>", "commandes@solbargo.example", subject, order, badSender},
        {"client.example", "commandes@solbargo.example", subject, order, badSender}, // a bare domain
        {"a@client.example", "", subject, order, badRecipient},
        {"", "commandes@solbargo.example", subject, order, badSender},
        {"a@client.example", "commandes@solbargo.example", QString(), order, "Objet du message vide"},
        {"a@client.example", "commandes@solbargo.example", QStringLiteral("  "), order, "Objet du message vide"},
        {"a@client.example", "commandes@solbargo.example", QString(1001, QLatin1Char('x')), order,
         "Objet du message trop long : 1001 octets pour 1000 au plus."},
        {"a@client.example", "commandes@solbargo.example", subject, QString(), "Bon de commande vide"},
        {"a@client.example", "commandes@solbargo.example", subject, QStringLiteral(" \r\n "), "Bon de commande vide"},
    };
    for (const Case &c : refused) {
        try {
            module.ServerMethods1Client()->EmailSmtp(QString::fromLatin1(c.from), QString::fromLatin1(c.to), c.subject,
                                                     c.html);
            // Reached only when the call returned without an exception, so a false result would be
            // reported here too.
            ADD_FAILURE() << "sent: " << c.from << " | " << c.to << " | " << c.subject.toStdString();
        } catch (const TDSRestProtocolException &e) {
            EXPECT_EQ(e.Status, 500);
            EXPECT_TRUE(e.Message.contains(QString::fromUtf8(c.error)))
                << c.from << " | " << c.to << " | " << c.subject.toStdString() << ": " << e.Message.toStdString();
        }
        ASSERT_TRUE(signInAs(module, "CLT002")); // an error reply ends the client's session id
    }
    // A subject that is not UTF-8, as a request line can carry it.
    HttpClient http;
    // Built by hand, because the proxy takes a QString and could not produce this request: the
    // byte FF, sent as %FF, occurs nowhere in valid UTF-8. The session id is that of the sign-in
    // at the end of the loop, so the request gets past the session check.
    HttpRequest raw;
    raw.url = "http://127.0.0.1:" + QByteArray::number(server.port())
              + "/datasnap/rest/TServerMethods1/EmailSmtp/a@client.example/commandes@solbargo.example/Commande%FF/"
                "%3Cp%3Ex%3C%2Fp%3E/";
    raw.headers = {{"Pragma", "dssession=" + module.DSRestConnection1.SessionID().toLatin1()}};
    const HttpResponse notUtf8 = http.perform(raw);
    EXPECT_EQ(notUtf8.status, 500);
    EXPECT_EQ(errorMemberOf(notUtf8), "Objet du message illisible : il n'est pas écrit en UTF-8.");
    // Checked after all the refusals together: not one of them may have left a file.
    EXPECT_TRUE(outboxFiles(server).isEmpty());

    // The counterpart to the refusals: an address with a dot and a plus sign is a plain single
    // address, and the same account can still send.
    ASSERT_TRUE(signInAs(module, "CLT002"));
    EXPECT_TRUE(module.ServerMethods1Client()->EmailSmtp(QStringLiteral("a.b+c@client.example"),
                                                         QStringLiteral("commandes@solbargo.example"), subject,
                                                         orderDocument(1)));
    EXPECT_EQ(outboxFiles(server).size(), 1);
}

TEST(Mail, TheMailNamesTheAccountThatSentItAndOnlyThatOne)
{
    DemoServerProcess server;
    TClientModule2 module(server.clientSettings());
    ASSERT_TRUE(signInAs(module, "CLT001"));
    TServerMethods1Client &proxy = *module.ServerMethods1Client();
    const QString from = QStringLiteral("acheteur@client.example");
    const QString to = QStringLiteral("commandes@solbargo.example");
    // Its own number in any letter case, or no number at all, goes; the guest's name is no
    // customer's.
    for (const QString &subject : {kSubject, QStringLiteral("Commande clt001"), QStringLiteral("Commande urgente"),
                                   QStringLiteral("Commande INVITE")})
        EXPECT_TRUE(proxy.EmailSmtp(from, to, subject, orderDocument(1))) << subject.toStdString();
    // The second account is written in small letters, yet the message must name it in capitals, so
    // the comparison ignores letter case.
    for (const char *other : {"CLT002", "clt003"}) {
        try {
            proxy.EmailSmtp(from, to, QStringLiteral("Solbar-Commande %1 du 15/12/2026").arg(QLatin1String(other)),
                            orderDocument(1));
            ADD_FAILURE() << "an order for " << other << " went out";
        } catch (const TDSRestProtocolException &e) {
            // The end of the message is compared, as the exception's text may have something in
            // front of the server's own words.
            EXPECT_TRUE(
                e.Message.endsWith(QStringLiteral("Objet refusé : il nomme le compte %1, qui n'est pas celui de "
                                                  "la session (CLT001). Reconnectez-vous avec le compte de la "
                                                  "commande.")
                                       .arg(QString::fromLatin1(other).toUpper())))
                << e.Message.toStdString();
        }
        // The refusal has ended the client's session id, and the next order needs one that is
        // signed in.
        ASSERT_TRUE(signInAs(module, "CLT001"));
    }
    const QStringList files = outboxFiles(server);
    // Four files for the four subjects accepted above, and none for the two refused.
    ASSERT_EQ(files.size(), 4);
    for (const QString &file : files) {
        const auto mime = solbargo::testing::Mime::parse(readFile(QDir(server.outboxPath()).filePath(file)));
        // The header comes from the session, since the subjects "Commande urgente" and "Commande
        // INVITE" do not name the account at all.
        EXPECT_EQ(mime.headers.at(QStringLiteral("x-solbargo-account")), QStringLiteral("CLT001"));
    }
    // The last call's line comes after every mail's.
    const QString log = server.logThrough(QStringLiteral("EmailSmtp 500"), 2);
    EXPECT_EQ(log.count(QStringLiteral("mail of account CLT001 written to the outbox as ")), 4) << log.toStdString();
    // The text stops at "CLT00" so that it matches the refusals for CLT002 and CLT003 alike.
    EXPECT_EQ(log.count(QStringLiteral("mail of CLT001 refused: its subject names the account CLT00")), 2);
}

TEST(Mail, RelaysThroughSmtpWhenAsked)
{
    // Created before the server, which needs its port for the option, and destroyed after it, so
    // the relay address stays valid for as long as the server runs.
    SmtpListener smtp;
    DemoServerProcess server({QStringLiteral("--smtp"), QStringLiteral("smtp://127.0.0.1:%1").arg(smtp.port())});
    TClientModule2 module(server.clientSettings());
    ASSERT_TRUE(signInAs(module, "CLT003"));
    const QString html = orderDocument(3);
    ASSERT_TRUE(module.ServerMethods1Client()->EmailSmtp(QStringLiteral("acheteur@client.example"),
                                                         QStringLiteral("ventes.sud@solbargo.example"),
                                                         subjectFor("CLT003"), html));
    const auto mails = smtp.mails();
    ASSERT_EQ(mails.size(), 1u);
    EXPECT_EQ(mails[0].from, "acheteur@client.example");
    EXPECT_EQ(mails[0].to, "ventes.sud@solbargo.example");
    const QStringList files = outboxFiles(server);
    ASSERT_EQ(files.size(), 1);
    // The copy in the outbox and the mail handed to SMTP are the same bytes, so looking at one
    // tells what went out in the other.
    EXPECT_EQ(QByteArray::fromStdString(mails[0].data), readFile(QDir(server.outboxPath()).filePath(files[0])));
    EXPECT_EQ(QString::fromUtf8(solbargo::testing::Mime::parse(QByteArray::fromStdString(mails[0].data))
                                    .parts.at(QStringLiteral("text/html"))),
              html);
}

TEST(Mail, AFailedRelayAnswersFalseAndKeepsNothing)
{
    // The listener is opened only to obtain a port number. Once its scope ends nothing listens
    // there, and the server's connection attempt fails.
    int closedPort = 0;
    {
        SmtpListener gone;
        closedPort = gone.port();
    }
    DemoServerProcess server({QStringLiteral("--smtp"), QStringLiteral("smtp://127.0.0.1:%1").arg(closedPort)});
    TClientModule2 module(server.clientSettings());
    ASSERT_TRUE(signInAs(module, "CLT003"));
    // A relay that fails is an answer of false and no exception, unlike the refusals of a bad
    // sender, recipient or subject.
    EXPECT_FALSE(module.ServerMethods1Client()->EmailSmtp(QStringLiteral("acheteur@client.example"),
                                                          QStringLiteral("ventes.sud@solbargo.example"),
                                                          subjectFor("CLT003"), orderDocument(2)));
    // No file may remain, as the customer has been told that the order did not go.
    EXPECT_TRUE(outboxFiles(server).isEmpty());
}

namespace {

// EmailSmtp as a long order goes: a POST to the quoted name, the parameters in the body.
HttpResponse postOrder(HttpClient &http, const DemoServerProcess &server, const QByteArray &session, const QString &to,
                       const QString &html, const QString &subject = kSubject)
{
    // Goes past the proxy, so a refusal comes back as a reply with its status and body. The module
    // whose session is used knows nothing of the request and keeps its id, even after an error.
    HttpRequest r;
    r.method = "POST";
    r.url = "http://127.0.0.1:" + QByteArray::number(server.port()) + "/datasnap/rest/TServerMethods1/%22EmailSmtp%22/";
    r.headers = {{"Pragma", "dssession=" + session}, {"Content-Type", "application/json"}};
    // The order is that of the method's parameters: sender, recipient, subject, HTML. The server
    // tells them apart by position alone.
    json::Array parameters{json::Value("acheteur@client.example"), json::Value(to.toStdString()),
                           json::Value(subject.toStdString()), json::Value(html.toStdString())};
    r.body = QByteArray::fromStdString(json::write(json::Object{{"_parameters", std::move(parameters)}}));
    return http.perform(r);
}

} // namespace

TEST(Mail, OnlyASignedInCustomerSendsAndOnlyToItsContactOrTheOrderDesk)
{
    SmtpListener smtp;
    DemoServerProcess server({QStringLiteral("--smtp"), QStringLiteral("smtp://127.0.0.1:%1").arg(smtp.port())});
    struct Case {
        const char *signedInAs; // one session's sign-ins in turn; "" for a session that never signed in
        const char *to;
        int status; // 200 when sent
        const char *error = ""; // the start of the refusal's message
    };
    const char *wrongRecipient =
        "Destinataire refusé : une commande va au commercial du compte ou à commandes@solbargo.example.";
    // CLT001 has two contact addresses, CLT003 has one and CLT002 none, so only the order desk is
    // left to CLT002. Letter case does not matter, but the whole address must match: the cases
    // with an "x" in front or ".evil.test" behind would pass a comparison of the beginning or end
    // only.
    const Case cases[] = {
        {"", "commandes@solbargo.example", 403},
        {"INVITE", "commandes@solbargo.example", 500, "Le compte invité n'envoie pas de commande"},
        {"CLT001", "commercial.ouest@solbargo.example", 200},
        {"CLT001", "direction@solbargo.example", 200}, // the second address of the sales contact
        {"CLT001", "COMMERCIAL.OUEST@solbargo.example", 200},
        {"CLT001", "commandes@solbargo.example", 200}, // the order desk takes anyone's orders
        {"CLT001", "ventes.sud@solbargo.example", 500, wrongRecipient}, // another customer's contact
        {"CLT001", "victim@elsewhere.example", 500, wrongRecipient},
        {"CLT002", "commercial.ouest@solbargo.example", 500, wrongRecipient},
        {"CLT003", "ventes.sud@solbargo.example", 200},
        // Addresses that only look like allowed ones.
        {"CLT001", "commandes@solbargo.example.evil.test", 500, wrongRecipient},
        {"CLT001", "xcommandes@solbargo.example", 500, wrongRecipient},
        {"CLT001", "commercial.ouest@solbargo.example.evil.test", 500, wrongRecipient},
        {"CLT001", "xcommercial.ouest@solbargo.example", 500, wrongRecipient},
        // The session answers for its last sign-in, guest or customer.
        {"CLT001 INVITE", "commandes@solbargo.example", 500, "Le compte invité n'envoie pas de commande"},
        {"INVITE CLT001", "commandes@solbargo.example", 200},
    };
    int sent = 0;
    for (const Case &c : cases) {
        TClientModule2 module(server.clientSettings());
        // "CLT001 INVITE" gives two sign-ins in one session, and SkipEmptyParts makes "" an empty
        // list instead of one empty name.
        const QStringList accounts = QString::fromLatin1(c.signedInAs).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        for (const QString &account : accounts)
            ASSERT_TRUE(signInAs(module, account.toStdString())) << c.signedInAs;
        // Without a sign-in the module has no session id yet; the echo call gets it one, so the
        // request is refused for its missing sign-in and not for a missing session.
        if (accounts.isEmpty())
            module.ServerMethods1Client()->EchoString(QStringLiteral("x"));
        HttpClient http;
        // The subject names the last account signed in, the one the session now stands for. For
        // the empty list, value(-1) yields an empty string, and the subject then names no account.
        const HttpResponse r =
            postOrder(http, server, module.DSRestConnection1.SessionID().toLatin1(), QString::fromLatin1(c.to),
                      orderDocument(2), subjectFor(accounts.value(accounts.size() - 1).toLatin1().constData()));
        EXPECT_EQ(r.status, c.status) << c.signedInAs << " -> " << c.to << ": " << r.body;
        if (c.status == 200) {
            EXPECT_EQ(r.body, R"({"result":[true]})");
        } else if (c.status == 500) {
            EXPECT_TRUE(errorMemberOf(r).starts_with(c.error)) << errorMemberOf(r);
        }
        // Adds one for each order that was expected to go, six in this table. The listener and the
        // outbox must both hold that number.
        sent += c.status == 200;
    }
    EXPECT_EQ(smtp.mails().size(), std::size_t(sent)) << "nothing else was relayed";
    EXPECT_EQ(outboxFiles(server).size(), sent);
}

TEST(Mail, LongOrdersGoOutAndOversizedOnesAreRefused)
{
    DemoServerProcess server;
    TClientModule2 module(server.clientSettings());
    ASSERT_TRUE(signInAs(module, "CLT001"));
    // The id is read once and used for all the direct posts; no call goes through the module in
    // between that could change it.
    const QByteArray session = module.DSRestConnection1.SessionID().toLatin1();
    const QString to = QStringLiteral("commercial.ouest@solbargo.example");
    HttpClient http;

    // Sixty lines, far past what a request line holds once encoded.
    const QString sixty = orderDocument(60);
    // Makes sure the document really is too long for a request line of 16 KiB, so that the POST is
    // the only way for it to go.
    ASSERT_GT(QUrl::toPercentEncoding(sixty).size(), 16 * 1024);
    EXPECT_EQ(postOrder(http, server, session, to, sixty).body, R"({"result":[true]})");
    // The audit's crash input, a single tag of 30,000 then 60,000 characters.
    for (int size : {30'000, 60'000}) {
        // A tag of 30,002 or 60,002 characters with the brackets, following an ordinary order. It
        // has to be read through when the plain text is made from the HTML.
        const QString tag = QStringLiteral("<") + QString(size, QLatin1Char('a')) + QStringLiteral(">");
        EXPECT_EQ(postOrder(http, server, session, to, orderDocument(1) + tag).body, R"({"result":[true]})") << size;
    }
    // Just under the cap of 1 MiB: 174,000 entities; just over: refused, with the sizes.
    QString entities;
    // "&ensp;" has 6 bytes, so 174,000 of them are 1,044,000, just under the 1,048,576 allowed.
    // The 50,000 letters added below bring it to 1,094,000, the number the refusal states.
    for (int i = 0; i < 174'000; ++i)
        entities += QStringLiteral("&ensp;");
    EXPECT_EQ(postOrder(http, server, session, to, entities).body, R"({"result":[true]})");
    const HttpResponse tooLarge = postOrder(http, server, session, to, entities + QString(50'000, QLatin1Char('x')));
    EXPECT_EQ(tooLarge.status, 500);
    EXPECT_EQ(errorMemberOf(tooLarge), "Bon de commande trop volumineux : 1094000 octets pour 1048576 au plus.");
    // The order of sixty lines, the two long tags and the entities; the refused one leaves
    // nothing.
    EXPECT_EQ(outboxFiles(server).size(), 4);

    // The mail of sixty lines has them all in both parts.
    for (const QString &file : outboxFiles(server)) {
        const auto mime = solbargo::testing::Mime::parse(readFile(QDir(server.outboxPath()).filePath(file)));
        const QString plain = QString::fromUtf8(mime.parts.at(QStringLiteral("text/plain")));
        // File names do not tell which order is which, so the mail is recognised by its sixtieth
        // line; the other three have one line or none.
        if (plain.contains(QStringLiteral("60.[CAB0600]"))) {
            EXPECT_EQ(QString::fromUtf8(mime.parts.at(QStringLiteral("text/html"))), sixty);
        }
    }
}

TEST(Mail, TheOutboxHoldsItsQuotaAndIsPrivate)
{
    // The quota is in bytes. It is small enough for a few orders of twenty lines to fill it.
    DemoServerProcess server({QStringLiteral("--outbox-quota"), QStringLiteral("40000")});
    TClientModule2 module(server.clientSettings());
    ASSERT_TRUE(signInAs(module, "CLT003"));
    const QByteArray session = module.DSRestConnection1.SessionID().toLatin1();
    const QString to = QStringLiteral("ventes.sud@solbargo.example");
    HttpClient http;
    int sent = 0;
    HttpResponse last;
    // The number that fits depends on the size of the encoded mails, so the loop sends until the
    // first refusal and keeps that reply. Twenty is only a stop in case none comes.
    for (int i = 0; i < 20; ++i) {
        last = postOrder(http, server, session, to, orderDocument(20), subjectFor("CLT003"));
        if (last.status != 200)
            break;
        ++sent;
    }
    EXPECT_GT(sent, 0);
    EXPECT_EQ(last.status, 500);
    EXPECT_EQ(errorMemberOf(last),
              "La boîte d'envoi du serveur est pleine : la commande n'est pas partie. Prévenez votre commercial.");
    qint64 total = 0;
    for (const QString &file : outboxFiles(server))
        total += QFileInfo(QDir(server.outboxPath()).filePath(file)).size();
    // The server has to refuse before it writes: the files may come near the quota but never
    // exceed it.
    EXPECT_LE(total, 40000);
    EXPECT_EQ(outboxFiles(server).size(), sent);
    // Mails taken out of the folder make room again.
    QFile::remove(QDir(server.outboxPath()).filePath(outboxFiles(server).front()));
    // The same session id as for the refused order, which shows that the refusal did not end the
    // session on the server.
    EXPECT_EQ(postOrder(http, server, session, to, orderDocument(20), subjectFor("CLT003")).status, 200);

    // Only the server's owner reads the orders and the database.
    const auto mode = [](const QString &path) {
        // Zeroed first, so if stat fails the mode reads as 0 and the comparisons below fail.
        struct stat s { };
        ::stat(path.toLocal8Bit().constData(), &s);
        // The mask drops the file type bits and keeps the permissions: 0700 lets only the owner
        // into the folder, 0600 lets only the owner read and write the file.
        return s.st_mode & 0777;
    };
    EXPECT_EQ(mode(server.outboxPath()), 0700u);
    EXPECT_EQ(mode(server.databasePath()), 0600u);
}

namespace {

// One account's orders, posted in a session of its own.
class Customer {
public:
    // The server is held by reference and the account number as a bare pointer, so both must
    // outlive the object; the tests pass string literals. The connection settings are taken once,
    // here, and the tests make new customers after a restart.
    Customer(const DemoServerProcess &server, const char *ctNum, const char *salesContact)
        : m_server(server), m_module(server.clientSettings()), m_ctNum(ctNum), m_to(QString::fromLatin1(salesContact))
    {
        signIn();
    }
    // A method of its own because ASSERT_TRUE returns from the function on failure, which a
    // constructor does not allow.
    void signIn() { ASSERT_TRUE(signInAs(m_module, m_ctNum)); }
    HttpResponse order(int lines = 20)
    {
        return postOrder(m_http, m_server, m_module.DSRestConnection1.SessionID().toLatin1(), m_to,
                         orderDocument(lines), subjectFor(m_ctNum));
    }
    // Orders until one is refused (ten at most): how many went, and the refusal.
    std::pair<int, HttpResponse> orderUntilRefused()
    {
        // The count is of orders accepted before the refusal: if the third is refused, the result
        // is 2 and that reply.
        for (int sent = 0; sent < 10; ++sent)
            if (HttpResponse r = order(); r.status != 200)
                return {sent, r};
        // No refusal in ten orders gives an empty reply, so a caller that compares the error
        // message fails.
        return {10, {}};
    }

private:
    const DemoServerProcess &m_server;
    TClientModule2 m_module;
    const char *m_ctNum;
    QString m_to;
    HttpClient m_http;
};

int secondsIn(const std::string &message, const char *before)
{
    // Reads the number that follows the given text: 57 for "réessayez dans 57". It gives -1 when
    // the text is missing and atoi gives 0 when no digit follows; the lower bounds in the tests
    // rule out both. The unit is up to the message, as the daily limit states minutes.
    const auto at = message.find(before);
    return at == std::string::npos ? -1 : std::atoi(message.c_str() + at + std::strlen(before));
}

} // namespace

TEST(Mail, EachAccountSendsSoManyOrdersAMinute)
{
    // Three orders a minute, and the outbox limits stay at their defaults, so nothing else stops
    // the fourth.
    DemoServerProcess server({QStringLiteral("--account-orders-per-minute"), QStringLiteral("3")});
    Customer flooding(server, "CLT003", "ventes.sud@solbargo.example");
    Customer other(server, "CLT001", "commercial.ouest@solbargo.example");
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(flooding.order().status, 200) << i;
    const HttpResponse fourth = flooding.order();
    EXPECT_EQ(fourth.status, 500);
    const std::string message = errorMemberOf(fourth);
    EXPECT_TRUE(message.starts_with("Trop de commandes envoyées par ce compte en une minute (3 au plus) : réessayez "
                                    "dans "))
        << message;
    // The wait runs until the first order is a minute old. That order went a moment ago, so
    // slightly under 60 s remain; the bound of 50 leaves ten seconds for the three orders.
    EXPECT_GT(secondsIn(message, "réessayez dans "), 50);
    EXPECT_LE(secondsIn(message, "réessayez dans "), 60);
    // The second account uses up its own three, which would fail if the two shared one count.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(other.order().status, 200) << "another account is untouched, " << i;
    EXPECT_EQ(outboxFiles(server).size(), 6);
}

TEST(Mail, EachAccountHasItsShareOfTheOutboxAndItsBytesOfTheDay)
{
    // Mails of an order of 20 lines take about 10 KB: a share of 30 KB holds a few of them.
    DemoServerProcess server({QStringLiteral("--outbox-account-share"), QStringLiteral("30000")});
    // Finds an account's mails by the header the server writes into them, whatever the file name,
    // and adds up their sizes on disk.
    const auto accountBytes = [&](const char *ctNum) {
        qint64 bytes = 0;
        for (const QString &file : outboxFiles(server)) {
            const QByteArray mail = readFile(QDir(server.outboxPath()).filePath(file));
            if (mail.contains(QByteArray("X-Solbargo-Account: ").append(ctNum)))
                bytes += mail.size();
        }
        return bytes;
    };
    {
        // The inner scope ends both customers before the restart; those after it sign in to the
        // new process.
        Customer flooding(server, "CLT003", "ventes.sud@solbargo.example");
        Customer other(server, "CLT001", "commercial.ouest@solbargo.example");
        const auto [sent, refusal] = flooding.orderUntilRefused();
        // At about 10 KB a mail, two fit into 30,000 bytes for certain, and a third only if the
        // mails are small enough.
        EXPECT_GE(sent, 2);
        EXPECT_LE(accountBytes("CLT003"), 30000);
        EXPECT_EQ(errorMemberOf(refusal), "La part de la boîte d'envoi réservée à ce compte (1 Mo) est pleine : la "
                                          "commande n'est pas partie. Prévenez votre commercial.");
        EXPECT_EQ(other.order().status, 200) << "another account is untouched";
    }
    // The share is counted from the mails the outbox holds, by the account they name.
    server.restart();
    Customer flooding(server, "CLT003", "ventes.sud@solbargo.example");
    Customer other(server, "CLT001", "commercial.ouest@solbargo.example");
    // The new process has seen no order yet, so the refusal can only come from the files it found
    // in the outbox.
    EXPECT_EQ(flooding.order().status, 500) << "its mails are still there after a restart";
    EXPECT_EQ(other.order().status, 200);
    for (const QString &file : outboxFiles(server))
        if (readFile(QDir(server.outboxPath()).filePath(file)).contains("X-Solbargo-Account: CLT003"))
            QFile::remove(QDir(server.outboxPath()).filePath(file));
    // The same customer can send again without a restart or a new sign-in, so the server takes the
    // removed files into account while it runs.
    EXPECT_EQ(flooding.order().status, 200) << "mails taken out of the outbox free its share";

    // The bytes of the day count the mails written in the last 24 hours, a restart too.
    DemoServerProcess daily({QStringLiteral("--account-bytes-per-day"), QStringLiteral("30000")});
    // This server has the limit per day and no small share, so the refusal must carry the other
    // message.
    Customer busy(daily, "CLT003", "ventes.sud@solbargo.example");
    const auto [sent, refusal] = busy.orderUntilRefused();
    EXPECT_GE(sent, 2);
    std::string message = errorMemberOf(refusal);
    EXPECT_TRUE(message.starts_with("Ce compte a envoyé en 24 heures les 1 Mo de commandes permis : réessayez dans "))
        << message;
    // A day has 1440 minutes, and the first mail is at most moments old, so 1439 or more are left.
    EXPECT_GE(secondsIn(message, "réessayez dans "), 1439) << "minutes, until the first mail is a day old";
    daily.restart();
    Customer again(daily, "CLT003", "ventes.sud@solbargo.example");
    // Refused on its very first order after the restart: the bytes sent before it still count
    // against the account.
    message = errorMemberOf(again.order());
    EXPECT_TRUE(message.starts_with("Ce compte a envoyé en 24 heures")) << message;
    // An account that has sent nothing is not held back. CLT002 has no sales contact, so its order
    // goes to the order desk.
    Customer fresh(daily, "CLT002", "commandes@solbargo.example");
    EXPECT_EQ(fresh.order().status, 200);
}
