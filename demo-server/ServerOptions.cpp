/*
 * Builds the server's options from defaults, a settings file and the command line, each overriding
 * the one before. parse looks for --config first, because the file must be applied before the
 * other arguments. File and command line share the table kSettings, whose entries convert, check
 * and store one value. Default paths and the checks that involve the combined result come last; a
 * bad value ends parsing with an OptionsError.
 */
#include "ServerOptions.h"

#include "MailMessage.h"

#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace solbargo::demo {
namespace {

std::int64_t toInt64(const QString &text, const QString &what, std::int64_t min, std::int64_t max)
{
    bool ok = false;
    const qlonglong v = text.toLongLong(&ok);
    // ok is false for an empty text, for other characters and for a number too large for 64 bits.
    if (!ok || v < min || v > max)
        throw OptionsError(QStringLiteral("%1 must be a whole number from %2 to %3, not \"%4\"")
                               .arg(what)
                               .arg(min)
                               .arg(max)
                               .arg(text)
                               .toStdString());
    // The message above inserts the user's text last, so that a "%2" inside it is not taken for a
    // place marker.
    return v;
}

int toInt(const QString &text, const QString &what, int min, int max)
{
    // The cast loses nothing, since the value already lies between two int limits.
    return int(toInt64(text, what, min, max));
}

// One setting: `key` in the file, `--option` on the command line.
struct Setting {
    const char *key;
    const char *option;
    // Overwrites the field, so the last call for a setting wins. Takes the text as given and
    // throws OptionsError if it does not convert.
    void (*apply)(ServerOptions &, const QString &);
};

// The one list for both sources, so a setting added here works in the file and on the command
// line. Error messages name the command line option even when the value came from the file.
const Setting kSettings[] = {
    {"Listen", "--listen", [](ServerOptions &o, const QString &v) { o.listenAddress = v.toStdString(); }},
    {"Port", "--port",
     [](ServerOptions &o, const QString &v) { o.port = toInt(v, QStringLiteral("--port"), 0, 65535); }},
    {"Database", "--db", [](ServerOptions &o, const QString &v) { o.databasePath = v; }},
    {"Outbox", "--outbox", [](ServerOptions &o, const QString &v) { o.outboxPath = v; }},
    {"Smtp", "--smtp", [](ServerOptions &o, const QString &v) { o.smtpUrl = v.toStdString(); }},
    {"SessionTimeout", "--session-timeout",
     [](ServerOptions &o, const QString &v) {
         // At most a week, 604800 seconds.
         o.sessionTimeout = std::chrono::seconds(toInt(v, QStringLiteral("--session-timeout"), 1, 7 * 24 * 3600));
     }},
    {"ClockFile", "--clock-file", [](ServerOptions &o, const QString &v) { o.clockFile = v; }},
    {"GuestLogin", "--guest-login", [](ServerOptions &o, const QString &v) { o.guestLogin = v; }},
    {"GuestPassword", "--guest-password", [](ServerOptions &o, const QString &v) { o.guestPassword = v; }},
    {"OrderFallbackRecipient", "--order-fallback-recipient",
     [](ServerOptions &o, const QString &v) { o.orderFallbackRecipient = v.toStdString(); }},
    {"OutboxQuota", "--outbox-quota",
     [](ServerOptions &o, const QString &v) {
         // The shift is done in 64 bits because 1 << 50 does not fit an int.
         o.outboxQuota = toInt64(v, QStringLiteral("--outbox-quota"), 0, std::int64_t(1) << 50);
     }},
    {"OutboxAccountShare", "--outbox-account-share",
     [](ServerOptions &o, const QString &v) {
         o.outboxAccountShare = toInt64(v, QStringLiteral("--outbox-account-share"), 0, std::int64_t(1) << 50);
     }},
    {"AccountOrdersPerMinute", "--account-orders-per-minute",
     [](ServerOptions &o, const QString &v) {
         // The lower limit matters: SendRate::take looks back ordersPerMinute entries from the end
         // of its history, which needs at least 1.
         o.accountOrdersPerMinute = toInt(v, QStringLiteral("--account-orders-per-minute"), 1, 100'000);
     }},
    {"AccountBytesPerDay", "--account-bytes-per-day",
     [](ServerOptions &o, const QString &v) {
         o.accountBytesPerDay = toInt64(v, QStringLiteral("--account-bytes-per-day"), 0, std::int64_t(1) << 50);
     }},
    {"Threads", "--threads",
     [](ServerOptions &o, const QString &v) { o.threads = toInt(v, QStringLiteral("--threads"), 2, 1024); }},
    {"MaxSessions", "--max-sessions",
     [](ServerOptions &o, const QString &v) {
         o.maxSessions = toInt(v, QStringLiteral("--max-sessions"), 1, 10'000'000);
     }},
    {"MaxGuestSessions", "--max-guest-sessions",
     [](ServerOptions &o, const QString &v) {
         o.maxGuestSessions = toInt(v, QStringLiteral("--max-guest-sessions"), 1, 10'000'000);
     }},
    {"MaxConnections", "--max-connections",
     [](ServerOptions &o, const QString &v) {
         o.maxConnections = toInt(v, QStringLiteral("--max-connections"), 16, 1'000'000);
     }},
    {"HeaderTimeout", "--header-timeout",
     [](ServerOptions &o, const QString &v) {
         o.headerTimeout = std::chrono::seconds(toInt(v, QStringLiteral("--header-timeout"), 1, 600));
     }},
    {"LoginFreeFailures", "--login-free-failures",
     [](ServerOptions &o, const QString &v) {
         o.throttle.perLogin.freeFailures = toInt(v, QStringLiteral("--login-free-failures"), 1, 1'000'000);
     }},
    {"AddressFreeFailures", "--address-free-failures",
     [](ServerOptions &o, const QString &v) {
         o.throttle.perAddress.freeFailures = toInt(v, QStringLiteral("--address-free-failures"), 1, 1'000'000);
     }},
    {"GenerateArticles", "--generate-articles",
     [](ServerOptions &o, const QString &v) {
         // Replaces the whole GeneratedArticles value, as the family setting does, so of the two
         // the one applied later counts.
         o.generateArticles = GeneratedArticles{toInt(v, QStringLiteral("--generate-articles"), 0, 5'000'000)};
     }},
    {"GenerateFamilyArticles", "--generate-family-articles",
     [](ServerOptions &o, const QString &v) {
         // In a settings file this one wins over GenerateArticles, because readFile goes in the
         // order of this table and not of the file.
         o.generateArticles =
             GeneratedArticles{toInt(v, QStringLiteral("--generate-family-articles"), 0, 5'000'000), true};
     }},
};

void readFile(ServerOptions &options, const QString &path)
{
    // Checked here because QSettings itself would treat a missing file as one without settings.
    if (!QFileInfo(path).isReadable())
        throw OptionsError(QStringLiteral("cannot read the settings file %1").arg(path).toStdString());
    QSettings file(path, QSettings::IniFormat);
    // Goes through the known settings, so an unknown key in the file is ignored, while an unknown
    // option on the command line is an error. Keys that are absent leave their field as it was.
    // Having no group, they are read from the [General] section.
    for (const Setting &s : kSettings)
        if (file.contains(QLatin1String(s.key)))
            s.apply(options, file.value(QLatin1String(s.key)).toString());
}

} // namespace

ServerOptions ServerOptions::parse(const QStringList &arguments, const QString &defaultSettingsFile)
{
    QString configPath;
    // First pass, for --config only; the last one given counts.
    for (int i = 0; i < arguments.size(); ++i)
        if (arguments[i] == QLatin1String("--config")) {
            if (i + 1 >= arguments.size())
                throw OptionsError("missing value after --config");
            configPath = arguments[i + 1];
        }
    // The default file may be missing without an error, but a file named with --config must be
    // readable.
    if (configPath.isEmpty() && QFileInfo::exists(defaultSettingsFile))
        configPath = defaultSettingsFile;

    ServerOptions options;
    if (!configPath.isEmpty())
        readFile(options, configPath);

    // Second pass, over the file's values: with Port=80 in the file and "--port 8080" here, the
    // port is 8080.
    for (int i = 0; i < arguments.size(); ++i) {
        const QString &arg = arguments[i];
        if (arg == QLatin1String("--config")) {
            // Skips the file name, which would otherwise be reported as an unknown option.
            ++i;
            continue;
        }
        const Setting *setting = nullptr;
        for (const Setting &s : kSettings)
            if (arg == QLatin1String(s.option))
                setting = &s;
        if (!setting)
            throw OptionsError(QStringLiteral("unknown option %1").arg(arg).toStdString());
        if (i + 1 >= arguments.size())
            throw OptionsError(QStringLiteral("missing value after %1").arg(arg).toStdString());
        // The next argument is taken as the value whatever it looks like: "--db --port" sets the
        // database path to "--port".
        setting->apply(options, arguments[++i]);
    }

    const QString dataDir =
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/solbargo-demo-server");
    // Filled in only now, so that a path left empty by the file or the command line gets the
    // default too.
    if (options.databasePath.isEmpty())
        options.databasePath = dataDir + QStringLiteral("/demo.sqlite");
    if (options.outboxPath.isEmpty())
        options.outboxPath = dataDir + QStringLiteral("/outbox");
    // True when exactly one of the two is set. Checked on the combined result, so the login may
    // come from the file and the password from the command line.
    if (options.guestLogin.isEmpty() != options.guestPassword.isEmpty())
        throw OptionsError("the guest account needs both a login and a password");
    // Also covers the value that applies when neither source sets one.
    if (!isSingleAddress(options.orderFallbackRecipient))
        throw OptionsError("--order-fallback-recipient must be one e-mail address, not \""
                           + options.orderFallbackRecipient + "\"");
    return options;
}

QString ServerOptions::usage()
{
    // Written by hand, separately from kSettings, so a new option has to be added here as well.
    return QStringLiteral(
        "usage: solbargo-demo-server [--config FILE] [--listen ADDRESS] [--port N] [--db FILE]\n"
        "                            [--outbox DIR] [--smtp URL] [--session-timeout SECONDS]\n"
        "                            [--guest-login LOGIN --guest-password PASSWORD] [--threads N]\n"
        "                            [--order-fallback-recipient ADDRESS] [--outbox-quota BYTES]\n"
        "                            [--outbox-account-share BYTES] [--account-orders-per-minute N]\n"
        "                            [--account-bytes-per-day BYTES] [--max-sessions N]\n"
        "                            [--max-guest-sessions N] [--max-connections N] [--header-timeout SECONDS]\n"
        "                            [--login-free-failures N] [--address-free-failures N]\n"
        "                            [--generate-articles N | --generate-family-articles N]\n"
        "                            [--clock-file FILE]\n");
}

} // namespace solbargo::demo
