#include "DeploymentSettings.h"

#include <gtest/gtest.h>

using namespace solbargo;

TEST(DeploymentSettings, ReplyAndRequestLimitsAreReadWithinTheirRanges)
{
    const DeploymentSettings defaults;
    EXPECT_EQ(defaults.maxReplyMemoryBytes, 1ll << 30);
    EXPECT_EQ(defaults.maxRequestLineBytes, 8000);

    const DeploymentSettings read = DeploymentSettings::fromIni(
        QStringLiteral("[Serveur]\nMaxReplyMemoryBytes = 268435456\nMaxRequestLineBytes=260\n"), QStringLiteral("t.ini"));
    EXPECT_EQ(read.maxReplyMemoryBytes, 268435456);
    EXPECT_EQ(read.maxRequestLineBytes, 260);

    for (const char *line : {"MaxReplyMemoryBytes=1000", "MaxRequestLineBytes=100", "MaxRequestLineBytes=huit mille"}) {
        try {
            DeploymentSettings::fromIni(QString::fromLatin1(line), QStringLiteral("t.ini"));
            ADD_FAILURE() << line << " was taken";
        } catch (const SettingsError &e) {
            EXPECT_NE(std::string(e.what()).find("t.ini, ligne 1 : nombre entre"), std::string::npos) << e.what();
        }
    }
}
