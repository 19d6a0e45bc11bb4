// Each program answers --version and --help on a terminal without a display, and leaves
// the rest of its command line as it was.
#include "ProgramRun.h"

#include <gtest/gtest.h>

using solbargo::testing::runProgram;

TEST(Programs, AnswerVersionAndHelpWithoutADisplay)
{
    const struct {
        const char *program, *name, *usage;
    } programs[] = {
        {SOLBARGO_APP, "solbargo", "Utilisation : solbargo [options]"},
        {SOLBARGO_CLI, "solbargo-cli", "solbargo-cli decode "},
        {SOLBARGO_DEMO_SERVER, "solbargo-demo-server", "solbargo-demo-server "},
    };
    for (const auto &p : programs) {
        const auto version = runProgram(QString::fromUtf8(p.program), {QStringLiteral("--version")});
        ASSERT_TRUE(version.finished) << p.name;
        EXPECT_EQ(version.exitCode, 0) << p.name << ": " << version.err.toStdString();
        // The first line as tools read it: the program's name and its version.
        EXPECT_EQ(version.out.section(u'\n', 0, 0).toStdString(), std::string(p.name) + " " SOLBARGO_VERSION)
            << version.out.toStdString();
        for (const char *help : {"--help", "-h"}) {
            const auto run = runProgram(QString::fromUtf8(p.program), {QLatin1String(help)});
            ASSERT_TRUE(run.finished) << p.name << " " << help;
            EXPECT_EQ(run.exitCode, 0) << p.name << " " << help << ": " << run.err.toStdString();
            EXPECT_TRUE(run.out.contains(QString::fromUtf8(p.usage)))
                << p.name << " " << help << ": " << run.out.toStdString();
            EXPECT_EQ(run.err.toStdString(), "") << p.name << " " << help;
        }
    }
}

// Customers know the application by the version on its login page, which is not the
// program's: --version says which is which.
TEST(Programs, SolbargoTellsItsVersionFromTheOneCustomersSee)
{
    const auto run = runProgram(QStringLiteral(SOLBARGO_APP), {QStringLiteral("--version")});
    const QStringList lines = run.out.split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 3) << run.out.toStdString();
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral(SOLBARGO_VERSION " est la version de ce programme")))
        << lines[1].toStdString();
    EXPECT_TRUE(lines[2].startsWith(QStringLiteral("V2.15 est la version de Solbargo que voient les clients")))
        << lines[2].toStdString();
    EXPECT_TRUE(lines[2].contains(QStringLiteral("page de connexion"))) << lines[2].toStdString();
}

TEST(Programs, SolbargoNamesTheSettingsFileInForce)
{
    // In the build, the demo settings beside the executable apply.
    const auto run = runProgram(QStringLiteral(SOLBARGO_APP), {QStringLiteral("--help")});
    const QString beside = QStringLiteral(SOLBARGO_APP).section(u'/', 0, -2) + QStringLiteral("/solbargo.ini");
    EXPECT_TRUE(run.out.contains(QStringLiteral("\nEn vigueur : ") + beside + QLatin1Char('\n')))
        << run.out.toStdString();
}

TEST(Programs, TheCliKeepsItsGrammarAndExitCodes)
{
    // --help is no longer a missing option value, and what was wrong stays wrong.
    const struct {
        QStringList arguments;
        int exitCode;
    } cases[] = {
        {{QStringLiteral("--help"), QStringLiteral("call")}, 2},
        {{QStringLiteral("--version"), QStringLiteral("x")}, 2},
        {{QStringLiteral("--verbose")}, 2},
        {{}, 2},
    };
    for (const auto &c : cases) {
        const auto run = runProgram(QStringLiteral(SOLBARGO_CLI), c.arguments);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.arguments.join(u' ').toStdString();
        EXPECT_TRUE(run.err.startsWith(QStringLiteral("solbargo-cli: "))) << run.err.toStdString();
    }
}
