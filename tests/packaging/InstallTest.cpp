// `cmake --install` of this build, as debhelper runs it (into a temporary DESTDIR, under /usr),
// gives the layout of a Debian program that desktops and software centres list, and the
// installed application finds the settings installed with it.
#include "ProgramRun.h"
#include "app/Translations.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPluginLoader>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTranslator>
#include <QXmlStreamReader>

#include <map>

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
        s_root = new QTemporaryDir;
        QProcessEnvironment environment = withoutDisplay();
        environment.insert(QStringLiteral("DESTDIR"), s_root->path());
        const auto run = runProgram(QStringLiteral(CMAKE_COMMAND),
                                    {QStringLiteral("--install"), QStringLiteral(SOLBARGO_BUILD_DIR),
                                     QStringLiteral("--prefix"), QStringLiteral("/usr")},
                                    environment);
        s_installed = run.finished && run.exitCode == 0;
        s_installLog = run.out + run.err;
    }
    static void TearDownTestSuite() { delete s_root; }

    void SetUp() override { ASSERT_TRUE(s_installed) << s_installLog.toStdString(); }
    // A path under the prefix.
    static QString installed(const QString &relative) { return s_root->filePath(QStringLiteral("usr/") + relative); }

    static inline QTemporaryDir *s_root = nullptr;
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

// Menus, panels and software centres each take the size they show; the corners of the round
// logo see through and its middle is drawn, at every size.
TEST_F(Installed, TheIconAtEverySizeADesktopAsksFor)
{
    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256, 512}) {
        const QString path = installed(QStringLiteral("share/icons/hicolor/%1x%1/apps/solbargo.png").arg(size));
        const QImage icon(path);
        ASSERT_FALSE(icon.isNull()) << path.toStdString();
        EXPECT_EQ(icon.width(), size);
        EXPECT_EQ(icon.height(), size);
        EXPECT_EQ(qAlpha(icon.pixel(0, 0)), 0) << size;
        EXPECT_EQ(qAlpha(icon.pixel(size / 2, size / 2)), 255) << size;
    }
}

// Debian's validator reads the metainfo with the menu entry it names beside it (it fails
// without it), and has nothing to say, pedantic remarks included (an empty tree gets one).
TEST_F(Installed, SoftwareCentresReadTheMetainfo)
{
    const QString validator = QStandardPaths::findExecutable(QStringLiteral("appstreamcli"));
    ASSERT_FALSE(validator.isEmpty()) << "appstreamcli is missing: scripts/install-deps.sh installs it (appstream)";
    // Its words are translated: read in English.
    QProcessEnvironment environment = withoutDisplay();
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    const auto run = runProgram(validator,
                                {QStringLiteral("validate-tree"), QStringLiteral("--no-net"),
                                 QStringLiteral("--pedantic"), QStringLiteral("--explain"), s_root->path()},
                                environment);
    const QString said = run.out + run.err;
    EXPECT_EQ(run.exitCode, 0) << said.toStdString();
    // Each remark is a line "E:", "W:", "I:" or "P:" (error to pedantic).
    EXPECT_FALSE(
        QRegularExpression(QStringLiteral("^\\s*[EWIP]: "), QRegularExpression::MultilineOption).match(said).hasMatch())
        << said.toStdString();
    EXPECT_TRUE(run.out.contains(QStringLiteral("Validation was successful"))) << said.toStdString();
}

namespace {

// What tests read of a metainfo file: its texts by element and language, and the attributes of
// its releases and screenshots in their order.
struct Metainfo {
    std::map<std::pair<QString, QString>, int> texts; // (element, language) -> how many
    QString launchable;
    QStringList releaseVersions, releaseDates, screenshots;
};

Metainfo readMetainfo(const QString &path)
{
    Metainfo metainfo;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return metainfo;
    QXmlStreamReader xml(&file);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QString name = xml.name().toString();
        const auto attributes = xml.attributes();
        if (name == u"release") {
            metainfo.releaseVersions << attributes.value(QStringLiteral("version")).toString();
            metainfo.releaseDates << attributes.value(QStringLiteral("date")).toString();
        } else if (name == u"launchable") {
            metainfo.launchable = xml.readElementText();
        } else if (name == u"image") {
            metainfo.screenshots << xml.readElementText();
        } else if (name == u"summary" || name == u"p" || name == u"li" || name == u"caption" || name == u"keyword") {
            ++metainfo.texts[{name, attributes.value(QStringLiteral("xml:lang")).toString()}];
        }
    }
    if (xml.hasError())
        metainfo.launchable = QStringLiteral("unreadable: ") + xml.errorString();
    return metainfo;
}

// The date of the debian/changelog entry of that upstream version (2026-12-17), empty if none.
QString changelogDate(const QString &version)
{
    QFile changelog(QStringLiteral(SOLBARGO_SOURCE_DIR "/debian/changelog"));
    if (!changelog.open(QIODevice::ReadOnly))
        return {};
    static const QRegularExpression entry(QStringLiteral("^solbargo \\(([^-)]+)-[^)]*\\)"));
    static const QRegularExpression trailer(QStringLiteral("^ -- .*>  (.*)$"));
    bool inEntry = false;
    while (!changelog.atEnd()) {
        const QString line = QString::fromUtf8(changelog.readLine()).chopped(1);
        if (const auto match = entry.match(line); match.hasMatch())
            inEntry = match.captured(1) == version;
        else if (const auto signedOff = trailer.match(line); inEntry && signedOff.hasMatch())
            return QDateTime::fromString(signedOff.captured(1), Qt::RFC2822Date).toUTC().date().toString(Qt::ISODate);
    }
    return {};
}

} // namespace

// The metainfo speaks of this build: the menu entry installed, its newest release the
// version built and dated as its Debian package is, screenshots that docs/ holds (the web
// site serves the checkout's files under the address given), and each French text in
// English too.
TEST_F(Installed, TheMetainfoDescribesThisBuild)
{
    const Metainfo metainfo =
        readMetainfo(installed(QStringLiteral("share/metainfo/fr.solbargo.solbargo.metainfo.xml")));
    ASSERT_FALSE(metainfo.releaseVersions.isEmpty());
    EXPECT_EQ(metainfo.launchable.toStdString(), "solbargo.desktop");
    EXPECT_TRUE(QFileInfo::exists(installed(QStringLiteral("share/applications/") + metainfo.launchable)));

    EXPECT_EQ(metainfo.releaseVersions.first().toStdString(), SOLBARGO_VERSION);
    const QString date = changelogDate(QStringLiteral(SOLBARGO_VERSION));
    EXPECT_FALSE(date.isEmpty()) << "no entry of " SOLBARGO_VERSION " in debian/changelog";
    EXPECT_EQ(metainfo.releaseDates.first(), date);

    ASSERT_FALSE(metainfo.screenshots.isEmpty());
    const QString site = QStringLiteral("https://www.solbargo.example/solbargo/");
    for (const QString &address : metainfo.screenshots) {
        ASSERT_TRUE(address.startsWith(site)) << address.toStdString();
        const QImage shot(QStringLiteral(SOLBARGO_SOURCE_DIR "/") + address.mid(site.size()));
        EXPECT_FALSE(shot.isNull()) << address.toStdString();
    }

    for (const auto &[text, count] : metainfo.texts) {
        if (!text.second.isEmpty())
            continue;
        const auto english = metainfo.texts.find({text.first, QStringLiteral("en")});
        EXPECT_EQ(english == metainfo.texts.end() ? 0 : english->second, count) << text.first.toStdString();
    }
    EXPECT_EQ(metainfo.texts.count({QStringLiteral("summary"), QString()}), 1u);
}

// debhelper puts each installed file into the package whose debian/*.install names it, and
// the package build stops on a file that none names or a line that names none. The library
// folder is left out: it is "lib" in this build and Debian's multiarch one in the package.
TEST_F(Installed, EachFileGoesIntoOneDebianPackage)
{
    std::map<QString, QRegularExpression> lines; // "package: line" -> what it takes
    for (const QFileInfo &list : QDir(QStringLiteral(SOLBARGO_SOURCE_DIR "/debian"))
                                     .entryInfoList({QStringLiteral("*.install")}, QDir::Files)) {
        QFile file(list.filePath());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << list.filePath().toStdString();
        for (const QString &line : QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts)) {
            if (!line.startsWith(QStringLiteral("usr/lib/")))
                lines.emplace(list.baseName() + QStringLiteral(": ") + line,
                              QRegularExpression(QRegularExpression::wildcardToRegularExpression(line)));
        }
    }
    ASSERT_FALSE(lines.empty());

    std::map<QString, int> taken;
    const QDir root(s_root->path());
    for (QDirIterator files(root.path(), QDir::Files, QDirIterator::Subdirectories); files.hasNext();) {
        const QString file = root.relativeFilePath(files.next());
        if (file.startsWith(QStringLiteral("usr/lib/")))
            continue;
        QStringList takers;
        for (const auto &[line, pattern] : lines) {
            if (pattern.match(file).hasMatch()) {
                takers << line;
                ++taken[line];
            }
        }
        EXPECT_EQ(takers.size(), 1) << file.toStdString() << " is taken by: " << takers.join(u',').toStdString();
    }
    for (const auto &[line, pattern] : lines)
        EXPECT_TRUE(taken.contains(line)) << line.toStdString() << " names no installed file";
}

// Where the installed application looks for it, from its own folder.
TEST_F(Installed, TheBrowserPluginWhereTheApplicationLooks)
{
    const QString folder = installed(QStringLiteral("bin/" SOLBARGO_PLUGIN_DIR_FROM_BIN));
    QPluginLoader plugin(folder + QStringLiteral("/libsolbargo-browser.so"));
    EXPECT_EQ(plugin.metaData().value(QStringLiteral("IID")).toString(), QStringLiteral("fr.solbargo.DocumentViews/2"))
        << plugin.errorString().toStdString();
}

// The application's own look-up, from the installed program's folder, finds the translations
// installed with it, and they load.
TEST_F(Installed, TheTranslationsWhereTheApplicationLooks)
{
    const QString folder = solbargo::translationsFolder(installed(QStringLiteral("bin")));
    EXPECT_EQ(folder, installed(QStringLiteral("share/solbargo/translations")));
    EXPECT_EQ(solbargo::chosenLanguage({QStringLiteral("en-GB")}, folder).toStdString(), "en");
    QTranslator english;
    ASSERT_TRUE(english.load(folder + QStringLiteral("/solbargo_en.qm")));
    EXPECT_EQ(english.translate("solbargo::LoginPage", "Se Connecter").toStdString(), "Sign in");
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
