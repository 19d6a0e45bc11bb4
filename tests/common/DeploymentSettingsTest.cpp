/*
 * Checks where the settings file is looked for and how its text becomes settings. The lookup tests
 * run in a fixture that points the XDG variables at a temporary folder and writes small files
 * there, each with its own folder name as Host, so that the value read tells which file won. The
 * parsing tests hand their text straight to fromIni, with a file name that error messages must
 * repeat. The environment belongs to the whole process, so the fixture saves it before each lookup
 * test and puts it back afterwards.
 */
#include "common/DeploymentSettings.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QUrl>

#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

using solbargo::DeploymentSettings;

namespace {

// The configuration folders of the XDG rules pointed at a temporary folder, and no
// SOLBARGO_CONFIG, for the length of one test.
class SettingsLookup : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_root.isValid());
        for (const char *name : {"SOLBARGO_CONFIG", "XDG_CONFIG_HOME", "XDG_CONFIG_DIRS"}) {
            // A variable that was not set is kept as nullopt, apart from one set to an empty text,
            // so that TearDown can unset it again instead of leaving it empty.
            const char *value = std::getenv(name);
            m_saved.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
        }
        unsetenv("SOLBARGO_CONFIG");
        setenv("XDG_CONFIG_HOME", qPrintable(path("home")), 1);
        // XDG_CONFIG_DIRS is a list separated by colons, in order of preference: site is searched
        // before xdg.
        setenv("XDG_CONFIG_DIRS", qPrintable(path("site") + QLatin1Char(':') + path("xdg")), 1);
    }

    // GoogleTest runs this even when the assertion in SetUp fails; m_saved is then still empty and
    // the environment is left as it was.
    void TearDown() override
    {
        for (const auto &[name, value] : m_saved)
            value ? setenv(name.c_str(), value->c_str(), 1) : unsetenv(name.c_str());
    }

    QString path(const QString &relative) const { return m_root.filePath(relative); }

    // Writes a file of one line under the given folder of the temporary root and returns its path:
    // for the folder site, the line is Host=site. The QFile is closed as the method returns, so
    // the text is on disk before the caller loads it.
    QString makeSettings(const QString &folder)
    {
        const QString file = path(folder) + QStringLiteral("/solbargo/solbargo.ini");
        QDir().mkpath(QFileInfo(file).path());
        QFile out(file);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(QByteArray("Host=") + folder.toUtf8() + "\n");
        return file;
    }

    QTemporaryDir m_root;
    std::vector<std::pair<std::string, std::optional<std::string>>> m_saved;
};

// Follows the link /proc/self/exe, which on Linux leads to the running program, and drops the last
// part of the path: /a/b/test gives /a/b.
QString executableFolder()
{
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath().section(u'/', 0, -2);
}

} // namespace

TEST_F(SettingsLookup, TheBuildThenTheUserThenTheSystemThenTheInstalledCopy)
{
    // The third and fourth places come from the two entries of XDG_CONFIG_DIRS. The test creates
    // no settings file, so the list must hold candidates whether they exist or not. For a program
    // in /opt/bin, cleanPath turns the last place into /opt/share/solbargo/solbargo.ini.
    const QStringList expected = {
        executableFolder() + QStringLiteral("/solbargo.ini"),
        path("home") + QStringLiteral("/solbargo/solbargo.ini"),
        path("site") + QStringLiteral("/solbargo/solbargo.ini"),
        path("xdg") + QStringLiteral("/solbargo/solbargo.ini"),
        QDir::cleanPath(executableFolder() + QStringLiteral("/../share/solbargo/solbargo.ini")),
    };
    EXPECT_EQ(DeploymentSettings::searchedFiles(), expected);
}

TEST_F(SettingsLookup, TheFirstFileFoundApplies)
{
    // QString() equals an empty text, which stands for no file found. The first and last places
    // lie outside the temporary root, so this holds only while no solbargo.ini is beside the test
    // program or in its ../share/solbargo.
    EXPECT_EQ(DeploymentSettings::locateFile(), QString());
    EXPECT_EQ(DeploymentSettings::load().host, QStringLiteral("127.0.0.1")) << "no file: the defaults";

    // Made from the last place to the first: each new one takes over.
    for (const char *folder : {"xdg", "site", "home"}) {
        // The files of the earlier turns stay in place: by the last turn all three exist, and home
        // must win over site and xdg.
        const QString file = makeSettings(QLatin1String(folder));
        EXPECT_EQ(DeploymentSettings::locateFile(), file);
        EXPECT_EQ(DeploymentSettings::load().host, QLatin1String(folder));
    }
}

TEST_F(SettingsLookup, TheEnvironmentNamesTheOnlyFile)
{
    // This file would be found if the variable were not set, so it shows that naming a file leaves
    // the usual places out.
    makeSettings(QStringLiteral("home"));
    const QString named = makeSettings(QStringLiteral("elsewhere"));
    setenv("SOLBARGO_CONFIG", qPrintable(named), 1);
    EXPECT_EQ(DeploymentSettings::searchedFiles(), QStringList{named});
    EXPECT_EQ(DeploymentSettings::load().host, QStringLiteral("elsewhere"));

    // A file named but missing is an error, not the defaults nor another file.
    const QString missing = path("missing.ini");
    setenv("SOLBARGO_CONFIG", qPrintable(missing), 1);
    // locateFile gives the named path back even though nothing is there; the error comes from
    // load, and its message must contain that path.
    EXPECT_EQ(DeploymentSettings::locateFile(), missing);
    try {
        DeploymentSettings::load();
        ADD_FAILURE() << "no error for a missing file";
    } catch (const solbargo::SettingsError &e) {
        EXPECT_NE(std::string(e.what()).find(missing.toStdString()), std::string::npos) << e.what();
    }
}

TEST(DeploymentSettings, FileOverDefaults)
{
    // An empty text sets nothing, so the values below are the defaults.
    const DeploymentSettings none = DeploymentSettings::fromIni(QString(), QStringLiteral("vide.ini"));
    EXPECT_EQ(none.port, 8040);
    EXPECT_EQ(none.webSiteCaption, QStringLiteral("WWW.SOLBARGO.EXAMPLE"));
    EXPECT_EQ(none.mapDirectionsUrl, QStringLiteral("https://www.google.com/maps/dir/?api=1"));
    EXPECT_TRUE(none.guestPassword.isEmpty());
    // The distributor's site keeps its sheets and its contact form at these paths.
    EXPECT_EQ(QUrl(none.technicalSheetFolderUrl).path(), QStringLiteral("/documents/Fiches techniques/"));
    // In both addresses only the path is compared. QUrl returns it decoded, so the space expected
    // above matches a stored %20 as well.
    EXPECT_EQ(QUrl(none.contactFormUrl).path(), QStringLiteral("/fr/formulaire-de-contact-3"));

    const DeploymentSettings read =
        DeploymentSettings::fromIni(QStringLiteral("; a comment\n"
                                                   "[Solbargo]\n"
                                                   "Port = 9000\n"
                                                   "Protocol=HTTPS\n"
                                                   "GuestPassword=SB24\n"
                                                   "WebSiteUrl=https://www.site.test/fr/\n"),
                                    QStringLiteral("solbargo.ini"));
    EXPECT_EQ(read.port, 9000);
    EXPECT_EQ(read.protocol, QStringLiteral("https"));
    EXPECT_EQ(read.guestPassword, QStringLiteral("SB24"));
    // Without a caption of its own, the web site's address in capitals.
    EXPECT_EQ(read.webSiteCaption, QStringLiteral("WWW.SITE.TEST/FR"));

    // The caption comes before the address here, so the one made from the address must not replace
    // a caption already read. There is no section header either: the keys are taken without one.
    const DeploymentSettings captioned = DeploymentSettings::fromIni(
        QStringLiteral("WebSiteCaption=Notre site\nWebSiteUrl=https://www.site.test/"), QStringLiteral("solbargo.ini"));
    EXPECT_EQ(captioned.webSiteCaption, QStringLiteral("Notre site"));
}

TEST(DeploymentSettings, MistakesNameTheFileAndTheLine)
{
    const struct {
        const char *text;
        const char *message;
    } cases[] = {
        {"Port=80\nPort=huit", "solbargo.ini, ligne 2 : nombre entre 1 et 65535 attendu, « huit » lu"},
        {"Protocol=ftp", "solbargo.ini, ligne 1 : Protocol vaut http ou https, « ftp » lu"},
        {"\nHote=x", "solbargo.ini, ligne 2 : réglage inconnu « Hote »"},
        {"Host", "solbargo.ini, ligne 1 : « clé=valeur » attendu"},
    };
    for (const auto &c : cases) {
        try {
            DeploymentSettings::fromIni(QString::fromUtf8(c.text), QStringLiteral("solbargo.ini"));
            ADD_FAILURE() << c.text;
        } catch (const solbargo::SettingsError &e) {
            // The comparison is made on bytes, accents and quotation marks included, so what()
            // must return the message in UTF-8.
            EXPECT_STREQ(e.what(), c.message);
        }
    }
}

TEST(DeploymentSettings, ReplyAndRequestLimitsAreReadWithinTheirRanges)
{
    const DeploymentSettings defaults;
    // 1ll << 30 is 1073741824 bytes.
    EXPECT_EQ(defaults.maxReplyMemoryBytes, 1ll << 30);
    EXPECT_EQ(defaults.maxRequestLineBytes, 8000);

    // The section is called Serveur here and Solbargo in the test above; the keys are read under
    // both names.
    const DeploymentSettings read = DeploymentSettings::fromIni(
        QStringLiteral("[Serveur]\nMaxReplyMemoryBytes = 268435456\nMaxRequestLineBytes=260\n"),
        QStringLiteral("t.ini"));
    EXPECT_EQ(read.maxReplyMemoryBytes, 268435456);
    EXPECT_EQ(read.maxRequestLineBytes, 260);

    // Two numbers that are too small and a text that is no number must all give the same kind of
    // message. Only its beginning is compared, so the bounds that follow can change without
    // touching this test.
    for (const char *line : {"MaxReplyMemoryBytes=1000", "MaxRequestLineBytes=100", "MaxRequestLineBytes=huit mille"}) {
        try {
            DeploymentSettings::fromIni(QString::fromLatin1(line), QStringLiteral("t.ini"));
            ADD_FAILURE() << line << " was taken";
        } catch (const solbargo::SettingsError &e) {
            EXPECT_NE(std::string(e.what()).find("t.ini, ligne 1 : nombre entre"), std::string::npos) << e.what();
        }
    }
}
