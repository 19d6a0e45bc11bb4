#include "LoadOptions.h"

#include <QCommandLineParser>

namespace solbargo::load {
namespace {

int wholeNumber(const QCommandLineParser &parser, const QString &name, int min, int max)
{
    bool ok = false;
    const int value = parser.value(name).toInt(&ok);
    if (!ok || value < min || value > max)
        throw LoadOptionsError(QStringLiteral("--%1 must be a whole number from %2 to %3, not \"%4\"")
                                   .arg(name)
                                   .arg(min)
                                   .arg(max)
                                   .arg(parser.value(name))
                                   .toStdString());
    return value;
}

} // namespace

LoadOptions parseLoadOptions(const QStringList &arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Many customers at once, each with its own connection and session, doing the whole journey of the "
        "application against the demo server: sign-in, two categories, a photo, the delivery addresses, an order "
        "mail. Prints the figures of each step and checks the outbox; exits with 1 on any error."));
    parser.addHelpOption();
    parser.addOptions({
        {QStringLiteral("port"), QStringLiteral("Port of a demo server running on 127.0.0.1."), QStringLiteral("P")},
        {QStringLiteral("outbox"), QStringLiteral("Outbox folder of that server (needed with --port)."),
         QStringLiteral("DIR")},
        {QStringLiteral("start-server"), QStringLiteral("Start a demo server on a free port with a scratch folder.")},
        {QStringLiteral("server-threads"),
         QStringLiteral("Worker threads of the started server (default: sessions + 14)."), QStringLiteral("T")},
        {QStringLiteral("sessions"), QStringLiteral("Customers at once (default 50)."), QStringLiteral("N"),
         QStringLiteral("50")},
        {QStringLiteral("seconds"), QStringLiteral("Length of the run (default 60)."), QStringLiteral("S"),
         QStringLiteral("60")},
    });
    if (!parser.parse(QStringList{QStringLiteral("solbargo-journey-load")} + arguments))
        throw LoadOptionsError(parser.errorText().toStdString());
    if (parser.isSet(QStringLiteral("help")))
        parser.showHelp(0);
    if (!parser.positionalArguments().isEmpty())
        throw LoadOptionsError("unexpected argument " + parser.positionalArguments().first().toStdString());

    LoadOptions options;
    options.startServer = parser.isSet(QStringLiteral("start-server"));
    if (options.startServer == parser.isSet(QStringLiteral("port")))
        throw LoadOptionsError("give either --port or --start-server");
    if (parser.isSet(QStringLiteral("port"))) {
        options.port = wholeNumber(parser, QStringLiteral("port"), 1, 65535);
        options.outbox = parser.value(QStringLiteral("outbox"));
        if (options.outbox.isEmpty())
            throw LoadOptionsError("--port needs --outbox: the mails are checked there");
    } else if (parser.isSet(QStringLiteral("outbox"))) {
        throw LoadOptionsError("--outbox goes with --port: a started server has its own");
    }
    options.sessions = wholeNumber(parser, QStringLiteral("sessions"), 1, 1000);
    options.seconds = wholeNumber(parser, QStringLiteral("seconds"), 1, 24 * 3600);
    if (parser.isSet(QStringLiteral("server-threads")))
        options.serverThreads = wholeNumber(parser, QStringLiteral("server-threads"), 2, 1024);
    return options;
}

} // namespace solbargo::load
