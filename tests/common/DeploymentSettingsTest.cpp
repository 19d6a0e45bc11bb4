#include "DeploymentSettings.h"

#include <gtest/gtest.h>

using namespace solbargo;

TEST(DeploymentSettings, FileOverDefaults)
{
    const DeploymentSettings none = DeploymentSettings::fromIni(QString(), QStringLiteral("vide.ini"));
    EXPECT_EQ(none.port, 8040);
    EXPECT_EQ(none.webSiteCaption, QStringLiteral("WWW.SOLBARGO.EXAMPLE"));
    EXPECT_EQ(none.mapDirectionsUrl, QStringLiteral("https://www.google.com/maps/dir/?api=1"));
    EXPECT_TRUE(none.guestPassword.isEmpty());

    const DeploymentSettings read = DeploymentSettings::fromIni(QStringLiteral("; a comment\n"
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
        } catch (const SettingsError &e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
}
