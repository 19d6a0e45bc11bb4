/*
 * Builds the settings of a process by laying one INI file over the defaults of DeploymentSettings.
 * load() asks locateFile() which file applies, reads it whole and hands the text to fromIni(),
 * which looks each key up in a table of setters that write into the struct, checking numbers and
 * the protocol first. The first bad line throws SettingsError with the file and line number, so a
 * caller gets complete settings or none.
 */
#include "common/DeploymentSettings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUrl>

#include <functional>
#include <map>

namespace solbargo {
namespace {

// The message leaves as UTF-8, the encoding errorMessage() expects when it turns an exception's
// text back into a QString.
[[noreturn]] void fail(const QString &origin, int line, const QString &what)
{
    throw SettingsError(QCoreApplication::translate("solbargo::DeploymentSettings", "%1, ligne %2 : %3")
                            .arg(origin)
                            .arg(line)
                            .arg(what)
                            .toStdString());
}

// applicationDirPath() needs an application object; before one exists the folder comes from
// Linux's link to the running program, cut at its last slash: "/usr/bin/solbargo" gives
// "/usr/bin".
QString executableFolder()
{
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath().section(QLatin1Char('/'), 0, -2);
}

} // namespace

DeploymentSettings DeploymentSettings::fromIni(const QString &text, const QString &origin)
{
    DeploymentSettings s;
    using Setter = std::function<void(const QString &, int)>;
    // An empty value is accepted too: it replaces the default with an empty text.
    auto str = [](QString &field) -> Setter { return [&field](const QString &v, int) { field = v; }; };
    // Both bounds are allowed values. The check is made on 64 bits before the cast, so the bounds
    // given must fit the field's own type. For Port, 65535 passes while 70000, an empty value or
    // "80a" is refused.
    auto num = [&origin](auto &field, qint64 low, qint64 high) -> Setter {
        return [&field, &origin, low, high](const QString &v, int line) {
            bool ok = false;
            const qint64 n = v.toLongLong(&ok);
            if (!ok || n < low || n > high)
                fail(origin, line,
                     QCoreApplication::translate("solbargo::DeploymentSettings",
                                                 "nombre entre %1 et %2 attendu, « %3 » lu")
                         .arg(low)
                         .arg(high)
                         .arg(v));
            field = static_cast<std::remove_reference_t<decltype(field)>>(n);
        };
    };
    // The setters hold references to `s` and `origin`, so they must not outlive this call. Keys
    // match in their exact letter case, and a setting without an entry here makes fromIni() refuse
    // the file that names it.
    const std::map<QString, Setter> setters = {
        {QStringLiteral("Host"), str(s.host)},
        {QStringLiteral("Port"), num(s.port, 1, 65535)},
        {QStringLiteral("Protocol"),
         [&s, &origin](const QString &v, int line) {
             if (v.compare(QLatin1String("http"), Qt::CaseInsensitive) != 0
                 && v.compare(QLatin1String("https"), Qt::CaseInsensitive) != 0)
                 fail(origin, line,
                      QCoreApplication::translate("solbargo::DeploymentSettings",
                                                  "Protocol vaut http ou https, « %1 » lu")
                          .arg(v));
             // Accepted in any letter case but stored in small letters, so the field holds exactly
             // "http" or "https".
             s.protocol = v.toLower();
         }},
        {QStringLiteral("ConnectTimeoutMs"), num(s.connectTimeoutMs, 1, 3'600'000)},
        {QStringLiteral("TotalTimeoutMs"), num(s.totalTimeoutMs, 1, 86'400'000)},
        {QStringLiteral("MaxReplyBytes"), num(s.maxReplyBytes, 1024, qint64(1) << 40)},
        {QStringLiteral("MaxInflatedBytes"), num(s.maxInflatedBytes, 1024, qint64(1) << 40)},
        {QStringLiteral("MaxReplyMemoryBytes"), num(s.maxReplyMemoryBytes, 1 << 20, qint64(1) << 40)},
        {QStringLiteral("MaxRequestLineBytes"), num(s.maxRequestLineBytes, 256, 1 << 20)},
        {QStringLiteral("PhotoCacheMegabytes"),
         [&s, num](const QString &v, int line) {
             qint64 megabytes = 0;
             // The bounds apply to the megabytes, before the shift: the largest, 2^20, becomes
             // 2^40 bytes and fits a qint64. 200 becomes 209,715,200 bytes.
             num(megabytes, 0, 1 << 20)(v, line);
             s.photoCacheBytes = megabytes << 20;
         }},
        {QStringLiteral("GuestLogin"), str(s.guestLogin)},
        {QStringLiteral("GuestPassword"), str(s.guestPassword)},
        {QStringLiteral("WebSiteUrl"), str(s.webSiteUrl)},
        {QStringLiteral("WebSiteCaption"), str(s.webSiteCaption)},
        {QStringLiteral("ContactFormUrl"), str(s.contactFormUrl)},
        {QStringLiteral("PresentationVideoUrl"), str(s.presentationVideoUrl)},
        {QStringLiteral("TechnicalSheetFolderUrl"), str(s.technicalSheetFolderUrl)},
        {QStringLiteral("OrderFallbackRecipient"), str(s.orderFallbackRecipient)},
        {QStringLiteral("OrderBannerImageUrl"), str(s.orderBannerImageUrl)},
        {QStringLiteral("MapDirectionsUrl"), str(s.mapDirectionsUrl)},
        {QStringLiteral("MakerAddressLine1"), str(s.makerAddressLine1)},
        {QStringLiteral("MakerAddressLine2"), str(s.makerAddressLine2)},
    };

    int lineNumber = 0;
    bool captionGiven = false;
    for (const QString &raw : text.split(QLatin1Char('\n'))) {
        // Counted before blank lines and comments are skipped, so that error messages give the
        // line's real place in the file, from 1.
        ++lineNumber;
        // Trimming also drops the carriage return left by a file with Windows line ends.
        const QString line = raw.trimmed();
        // Section headings are skipped like comments: a key means the same under any heading, and
        // when it is repeated the last one wins.
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')) || line.startsWith(QLatin1Char('#'))
            || line.startsWith(QLatin1Char('[')))
            continue;
        // Cut at the first equals sign, so a value may hold others, as the default of
        // MapDirectionsUrl does in "?api=1". A line without one (-1) or starting with one (0) has
        // no key and is refused.
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (equals <= 0)
            fail(origin, lineNumber,
                 QCoreApplication::translate("solbargo::DeploymentSettings", "« clé=valeur » attendu"));
        const QString key = line.left(equals).trimmed();
        const auto setter = setters.find(key);
        if (setter == setters.end())
            fail(origin, lineNumber,
                 QCoreApplication::translate("solbargo::DeploymentSettings", "réglage inconnu « %1 »").arg(key));
        setter->second(line.mid(equals + 1).trimmed(), lineNumber);
        // A caption given as an empty text still counts as given and stays empty.
        captionGiven = captionGiven || key == u"WebSiteCaption";
    }
    // Done after the loop, so that WebSiteUrl counts wherever it stands in the file.
    if (!captionGiven)
        s.webSiteCaption = captionOf(s.webSiteUrl);
    return s;
}

QString DeploymentSettings::captionOf(const QString &webSiteUrl)
{
    const QUrl url(webSiteUrl);
    QString caption = url.host() + url.path();
    while (caption.endsWith(QLatin1Char('/')))
        caption.chop(1);
    return (caption.isEmpty() ? webSiteUrl : caption).toUpper();
}

QStringList DeploymentSettings::searchedFiles()
{
    const QString fromEnvironment = qEnvironmentVariable("SOLBARGO_CONFIG");
    if (!fromEnvironment.isEmpty())
        return {fromEnvironment};
    QStringList files;
    if (runsFromBuildFolder(executableFolder()))
        files << executableFolder() + QStringLiteral("/solbargo.ini");
    // Qt lists the user's own folder first; the order matters because locateFile() takes the first
    // file that exists.
    for (const QString &folder : QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation))
        files << folder + QStringLiteral("/solbargo/solbargo.ini");
    // The installed folder is written relative to the executable's; cleanPath() resolves ".." in
    // the text alone, without reading the disk.
    files << QDir::cleanPath(executableFolder()
                             + QStringLiteral("/" SOLBARGO_INSTALLED_SETTINGS_FOLDER "/solbargo.ini"));
    return files;
}

QString DeploymentSettings::locateFile()
{
    // A file named by the environment applies even when it is missing: reading it then fails.
    if (!qEnvironmentVariableIsEmpty("SOLBARGO_CONFIG"))
        return qEnvironmentVariable("SOLBARGO_CONFIG");
    // Files are not merged: the first one found hides those after it.
    for (const QString &file : searchedFiles())
        if (QFileInfo::exists(file))
            return file;
    return {};
}

bool runsFromBuildFolder(const QString &executableFolder)
{
    return QFileInfo(executableFolder + QStringLiteral("/CMakeFiles")).isDir();
}

DeploymentSettings DeploymentSettings::load()
{
    const QString path = locateFile();
    if (path.isEmpty())
        return {};
    // A file that exists but cannot be opened is an error; neither the next file nor the defaults
    // take its place.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw SettingsError(QCoreApplication::translate("solbargo::DeploymentSettings", "Lecture de %1 impossible : %2")
                                .arg(path, file.errorString())
                                .toStdString());
    return fromIni(QString::fromUtf8(file.readAll()), path);
}

} // namespace solbargo
