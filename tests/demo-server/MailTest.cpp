#include "DemoAccounts.h"
#include "DemoServerProcess.h"
#include "SmtpListener.h"
#include "TClientModule2.h"

#include "MimeMessage.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <algorithm>
#include <map>

using namespace solbargo;
using solbargo::demo::test::DemoServerProcess;
using solbargo::demo::test::SmtpListener;
using solbargo::demo::test::signInAs;

namespace {

// A purchase order as the application builds it.
QString orderDocument(int lines)
{
    QString html = QStringLiteral(
        "<HTML><head><meta name=\"viewport\" content=\"width=device-width, initial-scale=1.0\"><style>img {  width: 100%;"
        "  height: auto;}</style></head><BODY><img src=\"https://www.solbargo.example/banniere.png\" alt=\"SOLBARGO picture!\" />"
        "<h1 align=\"left\"><font color=\"#558558\">BON DE COMMANDE</font></h1><br/><br/><br/>Créé par SOLBARGO le "
        "15/12/2026 à 10:42:17<br/><br/><br/><font color=#2b4d6a><strong>Informations client</strong></font><br/>"
        "<table border=6 cellspacing=6 cellpadding=5 bordercolor=\"green\" ><tr><td>Numéro: CLT001<br/>Intitulé: Réseaux "
        "Bretagne Services<br/><font color=\"red\">Référence de commande: [CHANTIER-42]</font><br/></td></tr></table><br/><br/>"
        "<br/><br/><font color=#2b4d6a><strong>Liste des articles commandés</strong></font><br/>"
        "<table border=6 cellspacing=6 cellpadding=5 bordercolor=\"green\" >");
    for (int i = 1; i <= lines; ++i)
        html += QStringLiteral("<tr><td>%1.[CAB%2]-Cordon RJ45 Cat6 U/UTP gris 2 m<br>&ensp;P.U: 2,10 €&ensp;&ensp;&ensp;"
                               "HT: 21,00 €<br></td><td><div style=\"text-align:right\">10</div></td></tr>")
                    .arg(i)
                    .arg(i * 10, 4, 10, QLatin1Char('0'));
    return html + QStringLiteral("</table><br/><br/><strong>En attente d'un AR de commande</strong><br/><br/>"
                                 "Cordialement,<br/><br/></BODY></HTML>");
}

QStringList outboxFiles(const DemoServerProcess &server)
{
    return QDir(server.outboxPath()).entryList({QStringLiteral("*.eml")}, QDir::Files, QDir::Name);
}

QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

const QString kSubject = QStringLiteral("Solbar-Commande CLT001 du 15/12/2026 à 10:42:17");

} // namespace

TEST(Mail, TheOrderIsWrittenAsAStandardMimeMessage)
{
    DemoServerProcess server;
    TClientModule2 module(server.clientSettings());
    ASSERT_TRUE(signInAs(module, "CLT001"));
    const QString html = orderDocument(12);
    ASSERT_TRUE(module.ServerMethods1Client()->EmailSmtp(QStringLiteral("acheteur@client.example"),
                                                         QStringLiteral("commercial.ouest@solbargo.example"), kSubject, html));
    const QStringList files = outboxFiles(server);
    ASSERT_EQ(files.size(), 1);
    const QByteArray eml = readFile(QDir(server.outboxPath()).filePath(files[0]));

    for (const QByteArray &line : eml.split('\n')) {
        EXPECT_LE(line.size(), 78) << "a line longer than mail allows";
        EXPECT_TRUE(line.isEmpty() || line.endsWith('\r')) << "a line without CR LF";
        EXPECT_FALSE(std::ranges::any_of(line, [](char c) { return static_cast<unsigned char>(c) >= 0x80; }))
            << "8-bit bytes in the message: headers must be encoded";
    }
    const solbargo::testing::Mime mime = solbargo::testing::Mime::parse(eml);
    EXPECT_EQ(mime.headers.at(QStringLiteral("from")), QStringLiteral("acheteur@client.example"));
    EXPECT_EQ(mime.headers.at(QStringLiteral("to")), QStringLiteral("commercial.ouest@solbargo.example"));
    EXPECT_EQ(solbargo::testing::Mime::decodeWords(mime.headers.at(QStringLiteral("subject"))), kSubject);
    EXPECT_EQ(mime.headers.at(QStringLiteral("mime-version")), QStringLiteral("1.0"));
    EXPECT_TRUE(mime.headers.at(QStringLiteral("content-type")).startsWith(QStringLiteral("multipart/alternative")));
    EXPECT_TRUE(mime.headers.contains(QStringLiteral("date")));
    EXPECT_TRUE(mime.headers.contains(QStringLiteral("message-id")));
    ASSERT_TRUE(mime.parts.contains(QStringLiteral("text/html")));
    EXPECT_EQ(QString::fromUtf8(mime.parts.at(QStringLiteral("text/html"))), html) << "the HTML arrives byte for byte";
    ASSERT_TRUE(mime.parts.contains(QStringLiteral("text/plain")));
    const QString plain = QString::fromUtf8(mime.parts.at(QStringLiteral("text/plain")));
    EXPECT_TRUE(plain.contains(QStringLiteral("12.[CAB0120]-Cordon RJ45 Cat6 U/UTP gris 2 m"))) << plain.toStdString();
    EXPECT_FALSE(plain.contains(QLatin1Char('<')));

    // Nothing of the mail goes to the log.
    EXPECT_FALSE(server.log().contains(QStringLiteral("CHANTIER-42")));
}

TEST(Mail, RefusesWhatCouldForgeHeaders)
{
    DemoServerProcess server;
    TClientModule2 module(server.clientSettings());
    // No sales contact: orders go to the order desk.
    ASSERT_TRUE(signInAs(module, "CLT002"));
    struct Case {
        const char *from, *to, *subject;
    };
    const Case refused[] = {
        {"a@client.example\r\nBcc: victim@other.example", "commandes@solbargo.example", "Commande"},
        {"a@client.example", "commandes@solbargo.example\nBcc: victim@other.example", "Commande"},
        {"a@client.example", "commandes@solbargo.example", "Commande\r\nBcc: victim@other.example"},
        {"a@client.example", "commandes@solbargo.example", "Commande\n"},
        {"a@client.example", "commandes@solbargo.example", "Commande\rX"},
        {"a@client.example", "commandes@solbargo.example;direction@solbargo.example", "Commande"},
        {"a@client.example", "commandes@solbargo.example, direction@solbargo.example", "Commande"},
        {"a@client.example, b@client.example", "commandes@solbargo.example", "Commande"},
        {"Acheteur <a@client.example>", "commandes@solbargo.example", "Commande"},
        {"client.example", "commandes@solbargo.example", "Commande"}, // the client lets a bare domain through
        {"a@client.example", "", "Commande"},
        {"", "commandes@solbargo.example", "Commande"},
    };
    for (const Case &c : refused)
        EXPECT_FALSE(module.ServerMethods1Client()->EmailSmtp(QString::fromLatin1(c.from), QString::fromLatin1(c.to),
                                                              QString::fromLatin1(c.subject), orderDocument(1)))
            << c.from << " | " << c.to << " | " << c.subject;
    EXPECT_TRUE(outboxFiles(server).isEmpty());
    EXPECT_TRUE(module.ServerMethods1Client()->EmailSmtp(QStringLiteral("a.b+c@client.example"),
                                                         QStringLiteral("commandes@solbargo.example"), QStringLiteral("Commande"),
                                                         orderDocument(1)));
    EXPECT_EQ(outboxFiles(server).size(), 1);
}

TEST(Mail, RelaysThroughSmtpWhenAsked)
{
    SmtpListener smtp;
    DemoServerProcess server({QStringLiteral("--smtp"), QStringLiteral("smtp://127.0.0.1:%1").arg(smtp.port())});
    TClientModule2 module(server.clientSettings());
    ASSERT_TRUE(signInAs(module, "CLT003"));
    const QString html = orderDocument(3);
    ASSERT_TRUE(module.ServerMethods1Client()->EmailSmtp(QStringLiteral("acheteur@client.example"),
                                                         QStringLiteral("ventes.sud@solbargo.example"), kSubject, html));
    const auto mails = smtp.mails();
    ASSERT_EQ(mails.size(), 1u);
    EXPECT_EQ(mails[0].from, "acheteur@client.example");
    EXPECT_EQ(mails[0].to, "ventes.sud@solbargo.example");
    const QStringList files = outboxFiles(server);
    ASSERT_EQ(files.size(), 1);
    EXPECT_EQ(QByteArray::fromStdString(mails[0].data), readFile(QDir(server.outboxPath()).filePath(files[0])));
    EXPECT_EQ(QString::fromUtf8(solbargo::testing::Mime::parse(QByteArray::fromStdString(mails[0].data)).parts.at(QStringLiteral("text/html"))), html);
}

TEST(Mail, AFailedRelayAnswersFalseAndKeepsNothing)
{
    int closedPort = 0;
    {
        SmtpListener gone;
        closedPort = gone.port();
    }
    DemoServerProcess server({QStringLiteral("--smtp"), QStringLiteral("smtp://127.0.0.1:%1").arg(closedPort)});
    TClientModule2 module(server.clientSettings());
    ASSERT_TRUE(signInAs(module, "CLT003"));
    EXPECT_FALSE(module.ServerMethods1Client()->EmailSmtp(QStringLiteral("acheteur@client.example"),
                                                          QStringLiteral("ventes.sud@solbargo.example"), kSubject,
                                                          orderDocument(2)));
    EXPECT_TRUE(outboxFiles(server).isEmpty());
}
