// The language the window speaks, chosen from the user's, and the purchase order, which the
// distributor reads in French whatever the window's language.
#include "app/Translations.h"
#include "basket/OrderCsv.h"
#include "basket/OrderExport.h"
#include "basket/OrderHistory.h"
#include "basket/OrderMail.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

using namespace solbargo;

namespace {

// Translators are installed into an application.
QCoreApplication &application()
{
    // Static because QCoreApplication keeps references to argc and argv for its whole life. The
    // tests share this one instance, as Qt allows a single application object at a time, so a
    // translator installed by one test is still there for the next.
    static int argc = 1;
    static char name[] = "translations_tests";
    static char *argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    return app;
}

// A text of the sign-in page, as the window shows it now.
QString signInText()
{
    // Looked up anew on each call, so it follows the translator installed last. The source text is
    // itself French and comes back unchanged when no translation is found.
    return QCoreApplication::translate("solbargo::LoginPage", "Se Connecter");
}

} // namespace

TEST(Language, ChosenFromTheUsersLanguages)
{
    // A folder with an English translation only.
    QTemporaryDir folder;
    // The file is left empty: the cases below need it to exist, not to load.
    QFile english(folder.filePath(QStringLiteral("solbargo_en.qm")));
    ASSERT_TRUE(english.open(QIODevice::WriteOnly));
    english.close();

    struct Case {
        const char *what;
        QStringList uiLanguages;
        const char *language;
    };
    // The first language that can be served wins. "de" then "en" gives "en", since German has no
    // file here, while "fr-CA" before "en" gives "fr" although the folder holds no French file
    // either. Region and script are ignored, with a hyphen or an underscore, and "fr" is also the
    // answer when nothing fits.
    const Case cases[] = {
        {"C locale", {"C"}, "fr"},
        {"none given", {}, "fr"},
        {"French", {"fr-FR", "fr-Latn-FR", "fr"}, "fr"},
        {"English of the United States", {"en-US", "en-Latn-US", "en"}, "en"},
        {"English of Britain, region only", {"en-GB", "en-Latn-GB"}, "en"},
        {"written with an underscore", {"en_GB"}, "en"},
        {"a language without a translation", {"de-DE", "de-Latn-DE", "de"}, "fr"},
        {"then English", {"de", "de-DE", "en", "en-US"}, "en"},
        {"French before English", {"fr-CA", "en"}, "fr"},
        {"English before French", {"en", "fr-FR"}, "en"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(chosenLanguage(c.uiLanguages, folder.path()).toStdString(), c.language) << c.what;
    // A folder that does not exist offers no English, so even an English user gets French.
    EXPECT_EQ(chosenLanguage({QStringLiteral("en")}, folder.filePath(QStringLiteral("none"))).toStdString(), "fr");
}

// The program built here finds the translations built beside it, and they load.
TEST(Language, BuiltBesideTheProgramAndLoaded)
{
    // Must come before the first installation, which needs an application object.
    application();
    EXPECT_EQ(translationsFolder(QStringLiteral(SOLBARGO_APP_DIR)), QStringLiteral(SOLBARGO_APP_DIR "/translations"));
    const QString folder = translationsFolder(QStringLiteral(SOLBARGO_APP_DIR));
    ASSERT_EQ(chosenLanguage({QStringLiteral("en-US")}, folder).toStdString(), "en");

    ASSERT_TRUE(installTranslations(QStringLiteral("en"), folder));
    EXPECT_EQ(signInText().toStdString(), "Sign in");
    // Going back to French must also undo the English texts, which the next line checks.
    ASSERT_TRUE(installTranslations(QStringLiteral("fr"), folder));
    EXPECT_EQ(signInText().toStdString(), "Se Connecter");
    // A failed installation reports false and leaves the French texts in place.
    EXPECT_FALSE(installTranslations(QStringLiteral("en"), folder + QStringLiteral("/none")));
    EXPECT_EQ(signInText().toStdString(), "Se Connecter");
}

namespace {

// Everything of an order that leaves the window: the mail's subject and document, the CSV and
// the printed copy, and the file name offered for it.
QStringList orderOutputs()
{
    // All the input is fixed, including the times below, so two calls can differ only through the
    // language installed between them.
    OrderDocumentInput order;
    order.bannerImageUrl = QStringLiteral("https://www.solbargo.example/banniere.png");
    order.customer = {QStringLiteral("C0042"),
                      QStringLiteral("Réseaux Dupont"),
                      QStringLiteral("12 rue des Lilas"),
                      QString(),
                      QStringLiteral("69003"),
                      QStringLiteral("Lyon"),
                      QStringLiteral("France"),
                      QStringLiteral("cial@dupont.example")};
    order.reference = QStringLiteral("CMD-2025-17");
    // A delivery address different from the customer's, so that both appear in the order's data.
    order.delivery =
        DeliveryAddress{QStringLiteral("Chantier"), QStringLiteral("3 quai Sud"), QString(),
                        QStringLiteral("13002"),    QStringLiteral("Marseille"),  QStringLiteral("France")};
    order.lines = {{.reference = QStringLiteral("RJ45-01"),
                    .designation = QStringLiteral("Cordon RJ45 cat. 6 1 m"),
                    .stockText = QStringLiteral("Stock: 3"),
                    .stock = 3,
                    .unitPrice = 2.5,
                    .quantity = 4}};
    // Set explicitly, so that the result does not hang on the locale of the machine running the
    // test.
    order.locale = QLocale(QLocale::French, QLocale::France);
    const OrderMail mail = makeOrderMail(order, QStringLiteral("DUPONT"), QStringLiteral("DUPONT-7"), QString(),
                                         QDateTime(QDate(2026, 12, 18), QTime(9, 5, 7)));

    // The subject must stay first, because the test below checks its wording at index 0.
    QStringList outputs{mail.subject, mail.document, QString::fromUtf8(orderCsv(order.lines)),
                        exportFileName(mail.number)};
    // One printed copy for each of these states, in case its wording depends on the state. With
    // the four texts above that makes eight outputs.
    for (const PastOrder::State state :
         {PastOrder::State::Sent, PastOrder::State::MaybeSent, PastOrder::State::Waiting, PastOrder::State::Sending}) {
        PastOrder past{.number = mail.number, .sentAt = QDateTime(QDate(2026, 12, 18), QTime(9, 6)), .state = state};
        past.document = mail.document;
        outputs << printableDocument(past);
    }
    return outputs;
}

} // namespace

TEST(Language, TheOrderStaysFrenchInEveryLanguage)
{
    application();
    // The French run is the reference. Installing it explicitly removes any dependence on what an
    // earlier test left behind.
    ASSERT_TRUE(installTranslations(QStringLiteral("fr"), QStringLiteral(SOLBARGO_APP_DIR "/translations")));
    const QStringList french = orderOutputs();
    ASSERT_TRUE(installTranslations(QStringLiteral("en"), QStringLiteral(SOLBARGO_APP_DIR "/translations")));
    // Without this check the comparison could pass merely because English never took effect.
    ASSERT_EQ(signInText().toStdString(), "Sign in") << "the English translation is loaded";
    const QStringList english = orderOutputs();
    // Puts French back for tests that run later in the same application.
    installTranslations(QStringLiteral("fr"), QStringLiteral(SOLBARGO_APP_DIR "/translations"));

    // Stops the test on a difference in size, since the loop indexes both lists.
    ASSERT_EQ(english.size(), french.size());
    // The number in the message tells which output differs: 0 subject, 1 document, 2 CSV, 3 file
    // name, 4 to 7 printed copies.
    for (qsizetype i = 0; i < french.size(); ++i)
        EXPECT_EQ(english[i].toStdString(), french[i].toStdString()) << "output " << i;
    // Equal lists could still both be in the wrong language, so the French wording itself is
    // checked once.
    EXPECT_TRUE(french[0].startsWith(QStringLiteral("Solbar-Commande DUPONT du "))) << french[0].toStdString();
}
