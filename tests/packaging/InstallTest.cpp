// `cmake --install` of this build into a temporary prefix gives the layout of a Debian
// program, and the installed application finds the settings installed with it.
#include "ProgramRun.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPluginLoader>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

using solbargo::testing::runProgram;
using solbargo::testing::withoutDisplay;

namespace {

QByteArray contentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class Installed : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_prefix = new QTemporaryDir;
        const auto run =
            runProgram(QStringLiteral(CMAKE_COMMAND), {QStringLiteral("--install"), QStringLiteral(SOLBARGO_BUILD_DIR),
                                                       QStringLiteral("--prefix"), s_prefix->path()});
        s_installed = run.finished && run.exitCode == 0;
        s_installLog = run.out + run.err;
    }
    static void TearDownTestSuite() { delete s_prefix; }

    void SetUp() override { ASSERT_TRUE(s_installed) << s_installLog.toStdString(); }
    static QString installed(const QString &relative) { return s_prefix->filePath(relative); }

    static inline QTemporaryDir *s_prefix = nullptr;
    static inline bool s_installed = false;
    static inline QString s_installLog;
};

} // namespace

TEST_F(Installed, ProgramsSettingsMenuEntryAndIcon)
{
    for (const char *program : {"bin/solbargo", "bin/solbargo-cli", "bin/solbargo-demo-server"})
        EXPECT_TRUE(QFileInfo(installed(QLatin1String(program))).isExecutable()) << program;
    EXPECT_EQ(contentOf(installed(QStringLiteral("share/solbargo/solbargo.ini"))),
              contentOf(QStringLiteral(SOLBARGO_SOURCE_DIR "/src/app/solbargo.ini")));
    EXPECT_EQ(contentOf(installed(QStringLiteral("share/solbargo-demo-server/solbargo-demo-server.ini"))),
              contentOf(QStringLiteral(SOLBARGO_SOURCE_DIR "/demo-server/solbargo-demo-server.ini")));
    EXPECT_TRUE(
        contentOf(installed(QStringLiteral("share/icons/hicolor/scalable/apps/solbargo.svg"))).startsWith("<svg "));

    const QString entry = installed(QStringLiteral("share/applications/solbargo.desktop"));
    const QStringList lines = QString::fromUtf8(contentOf(entry)).split(u'\n');
    for (const char *line :
         {"Type=Application", "Name=Solbargo", "Exec=solbargo", "Icon=solbargo", "Categories=Office;"})
        EXPECT_TRUE(lines.contains(QLatin1String(line))) << line;
    EXPECT_TRUE(lines.contains(QStringLiteral("GenericName=Catalogue et commandes")));
    const QString validator = QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
    ASSERT_FALSE(validator.isEmpty()) << "desktop-file-validate is missing: scripts/install-deps.sh installs it";
    const auto validation = runProgram(validator, {entry});
    EXPECT_EQ(validation.exitCode, 0) << validation.out.toStdString() << validation.err.toStdString();
    EXPECT_EQ(QString(validation.out + validation.err).toStdString(), "") << "no warning either";
}

// Where the installed application looks for it, from its own folder.
TEST_F(Installed, TheBrowserPluginWhereTheApplicationLooks)
{
    const QString folder = installed(QStringLiteral("bin/" SOLBARGO_PLUGIN_DIR_FROM_BIN));
    QPluginLoader plugin(folder + QStringLiteral("/libsolbargo-browser.so"));
    EXPECT_EQ(plugin.metaData().value(QStringLiteral("IID")).toString(), QStringLiteral("fr.solbargo.DocumentViews/2"))
        << plugin.errorString().toStdString();
}

TEST_F(Installed, TheApplicationReadsTheSettingsInstalledWithIt)
{
    // A user and a system without settings of their own.
    QTemporaryDir empty;
    QProcessEnvironment environment = withoutDisplay();
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), empty.filePath(QStringLiteral("home")));
    environment.insert(QStringLiteral("XDG_CONFIG_DIRS"), empty.filePath(QStringLiteral("etc")));
    // A file beside the installed program is not a build's: it is neither looked for nor read.
    const QString beside = installed(QStringLiteral("bin/solbargo.ini"));
    QFile(beside).open(QIODevice::WriteOnly);
    const auto run = runProgram(installed(QStringLiteral("bin/solbargo")), {QStringLiteral("--help")}, environment);
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QString settings = QDir::cleanPath(installed(QStringLiteral("share/solbargo/solbargo.ini")));
    EXPECT_TRUE(run.out.contains(QStringLiteral("\nEn vigueur : ") + settings + QLatin1Char('\n')))
        << run.out.toStdString();
    EXPECT_FALSE(run.out.contains(beside)) << run.out.toStdString();
    // The variable that names a file of one's own is named too.
    EXPECT_TRUE(run.out.contains(QStringLiteral("SOLBARGO_CONFIG"))) << run.out.toStdString();
    QFile::remove(beside);

    // The system's file, once there, comes first.
    const QString site = empty.filePath(QStringLiteral("etc/solbargo/solbargo.ini"));
    QDir().mkpath(QFileInfo(site).path());
    QFile(site).open(QIODevice::WriteOnly);
    const auto again = runProgram(installed(QStringLiteral("bin/solbargo")), {QStringLiteral("--help")}, environment);
    EXPECT_TRUE(again.out.contains(QStringLiteral("\nEn vigueur : ") + site + QLatin1Char('\n')))
        << again.out.toStdString();
}

// Started alone, as a user would after installing it, the demo server reads the settings
// installed with it: the guest account the installed application signs in with.
TEST_F(Installed, TheDemoServerReadsTheSettingsInstalledWithIt)
{
    QTemporaryDir data;
    QProcess server;
    server.setProcessEnvironment(withoutDisplay());
    server.start(installed(QStringLiteral("bin/solbargo-demo-server")),
                 {QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--db"),
                  data.filePath(QStringLiteral("demo.sqlite")), QStringLiteral("--outbox"),
                  data.filePath(QStringLiteral("outbox"))});
    QByteArray firstLine;
    while (!firstLine.contains('\n') && server.waitForReadyRead(120'000))
        firstLine += server.readAllStandardOutput();
    const auto listening = QRegularExpression(QStringLiteral("listening on http://127\\.0\\.0\\.1:(\\d+)/"))
                               .match(QString::fromUtf8(firstLine));
    ASSERT_TRUE(listening.hasMatch()) << firstLine.toStdString() << server.readAllStandardError().toStdString();

    const auto signIn = runProgram(installed(QStringLiteral("bin/solbargo-cli")),
                                   {QStringLiteral("--host"), QStringLiteral("127.0.0.1"), QStringLiteral("--port"),
                                    listening.captured(1), QStringLiteral("call"), QStringLiteral("DoUserLogin"),
                                    QStringLiteral("INVIT"), QStringLiteral("SB24")});
    server.terminate();
    server.waitForFinished(10'000);
    EXPECT_EQ(signIn.exitCode, 0) << signIn.err.toStdString();
    EXPECT_TRUE(signIn.out.startsWith(QStringLiteral("{\"result\":true,"))) << signIn.out.toStdString();
}

// Each program's manual page, in section 1, names every option its --help gives, and man
// reads it without a warning (as lintian checks it).
TEST_F(Installed, EachManualPageNamesEveryOptionOfItsProgram)
{
    const QString man = QStandardPaths::findExecutable(QStringLiteral("man"));
    ASSERT_FALSE(man.isEmpty()) << "man is missing: scripts/install-deps.sh installs it (man-db)";
    static const QRegularExpression option(QStringLiteral("(?:^|[\\s\\[|,(])(--?[a-z][a-z0-9-]*)"));
    for (const char *program : {"solbargo", "solbargo-cli", "solbargo-demo-server"}) {
        const QString page = installed(QStringLiteral("share/man/man1/%1.1").arg(QLatin1String(program)));
        // Roff writes a hyphen of an option as "\-".
        const QString text = QString::fromUtf8(contentOf(page)).replace(QStringLiteral("\\-"), QStringLiteral("-"));
        ASSERT_FALSE(text.isEmpty()) << page.toStdString();
        EXPECT_TRUE(
            text.contains(QStringLiteral(".TH ") + QString::fromLatin1(program).toUpper() + QStringLiteral(" 1 ")))
            << program;
        EXPECT_TRUE(text.contains(QStringLiteral(SOLBARGO_VERSION))) << program;

        const auto help =
            runProgram(installed(QStringLiteral("bin/") + QLatin1String(program)), {QStringLiteral("--help")});
        ASSERT_EQ(help.exitCode, 0) << program;
        QStringList options;
        for (auto match = option.globalMatch(help.out); match.hasNext();)
            options << match.next().captured(1);
        EXPECT_GE(options.size(), 2) << program << ": " << help.out.toStdString();
        // Whole: "-h" inside "--help" does not count.
        for (const QString &name : options)
            EXPECT_TRUE(
                text.contains(QRegularExpression(QStringLiteral("(?<![\\w-])") + name + QStringLiteral("(?![\\w-])"))))
                << program << " " << name.toStdString();

        QProcessEnvironment environment = withoutDisplay();
        environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
        environment.insert(QStringLiteral("MANROFFSEQ"), QString());
        environment.insert(QStringLiteral("MANWIDTH"), QStringLiteral("80"));
        const auto shown = runProgram(man,
                                      {QStringLiteral("--warnings"), QStringLiteral("-E"), QStringLiteral("UTF-8"),
                                       QStringLiteral("-l"), QStringLiteral("-Tutf8"), QStringLiteral("-Z"), page},
                                      environment);
        EXPECT_EQ(shown.exitCode, 0) << program;
        EXPECT_EQ(shown.err.toStdString(), "") << program;
    }
}
