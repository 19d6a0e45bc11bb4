// solbargo-cli: calls the business server's remote methods and reads or writes dataset
// payloads. See README.md for the interface; exit codes: 0 success, 2 bad usage or bad
// file, 3 server error reply, 4 transport failure, 5 unreadable reply.
#include "CallRunner.h"
#include "DataSetFiles.h"
#include "common/DeploymentSettings.h"
#include "common/SolbargoVersion.h"
#include "server/proxy/TServerMethods1Client.h"
#include "server/wire/RestErrors.h"

#include <QCoreApplication>

#include <cstdio>
#include <iostream>
#include <string>

using namespace solbargo;

namespace {

constexpr const char *kUsage =
    "usage:\n"
    "  solbargo-cli [--host H] [--port P] [--protocol http|https] [--session ID] call METHOD [ARG...]\n"
    "  solbargo-cli [--host H] [--port P] [--protocol http|https] [--session ID] batch   (one JSON call a line on "
    "stdin)\n"
    "  solbargo-cli decode [--csv] [--codepage NAME] FILE\n"
    "  solbargo-cli encode [--envelope] [--codepage NAME] FILE.json\n"
    "  solbargo-cli --help | --version\n"
    "exit codes: 0 success, 2 bad usage or bad file, 3 error reply from the server, 4 no HTTP exchange,\n"
    "5 a success reply that cannot be read\n";

int usage(const std::string &problem)
{
    std::cerr << "solbargo-cli: " << problem << "\n" << kUsage;
    return 2;
}

// Flushed after each value, so that a program driving the batch through pipes gets an answer
// before it sends its next call.
void printLine(const json::Value &value)
{
    const std::string text = json::write(value);
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

// Keeps a message on a single line of standard error. Each character is replaced on its own, so
// "a\r\nb" ends up with two spaces between a and b.
std::string oneLine(std::string text)
{
    for (char &c : text)
        if (c == '\r' || c == '\n')
            c = ' ';
    return text;
}

// Runs one call and prints its line; returns the exit code it stands for.
int runCall(TServerMethods1Client &proxy, const QString &method, const QStringList &args, bool quiet)
{
    // With quiet set, as in a batch, each failure caught below is answered by an object on
    // standard output and nothing goes to standard error. Without it, only an error reply from the
    // server is also printed as JSON.
    TDSRestConnection &connection = proxy.connection();
    try {
        printLine(cli::callByName(proxy, method, args));
        return 0;
    } catch (const TDSRestProtocolException &e) {
        // Printed in both modes because the server's status and response text are worth having in
        // a form that can be parsed.
        printLine(cli::errorObject(e.Status, e.Message, e.ResponseText, connection.SessionID()));
        if (!quiet)
            std::cerr << oneLine(e.Message.toStdString()) << "\n";
        return 3;
    } catch (const TransportError &e) {
        // Status 0 marks a failure that has no HTTP status to give; the same holds for the two
        // handlers below.
        if (quiet)
            printLine(cli::errorObject(0, QString::fromStdString(e.what()), {}, connection.SessionID()));
        else
            std::cerr << oneLine(e.what()) << "\n";
        return 4;
    } catch (const ReplyFormatError &e) {
        if (quiet)
            printLine(cli::errorObject(0, QString::fromStdString(e.what()), {}, connection.SessionID()));
        else
            std::cerr << oneLine(e.what()) << "\n";
        return 5;
    } catch (const cli::UsageError &e) {
        // Going through usage here would print the whole help text for one bad line of a batch.
        if (quiet) {
            printLine(cli::errorObject(0, QString::fromStdString(e.what()), {}, connection.SessionID()));
            return 2;
        }
        return usage(e.what());
    }
}

// Reads calls until standard input ends. They all go through the same proxy, and so share its
// connection and session ID.
int runBatch(TServerMethods1Client &proxy)
{
    std::string line;
    while (std::getline(std::cin, line)) {
        // Blank lines get no answer at all. The \r covers an empty line in input that ends its
        // lines with \r\n.
        if (line.find_first_not_of(" \t\r") == std::string::npos)
            continue;
        QString method;
        QStringList args;
        try {
            const json::Value request = json::parse(line);
            const json::Value *m = request.find("method");
            const json::Value *a = request.find("args");
            // args may be left out, which means no arguments, but when present it must be an
            // array.
            if (!m || !m->isString() || (a && !a->isArray()))
                throw json::JsonError("expected {\"method\": \"Name\", \"args\": [...]}");
            method = QString::fromStdString(m->asString());
            // A string gives its bare text and anything else its JSON text, so 12 and "12" both
            // arrive as 12. callByName then converts that text by the parameter's type, just as
            // for a call typed on the command line.
            if (a)
                for (const json::Value &arg : a->asArray())
                    args << (arg.isString() ? QString::fromStdString(arg.asString())
                                            : QString::fromStdString(json::write(arg)));
        } catch (const json::JsonError &e) {
            // A line that cannot be read still gets an answer, and the loop goes on with the next
            // one.
            printLine(cli::errorObject(0, QStringLiteral("Ligne illisible : %1").arg(QString::fromStdString(e.what())),
                                       {}, proxy.connection().SessionID()));
            continue;
        }
        // The exit code is dropped: the printed line already tells of the failure, and the batch
        // ends with 0 whatever its calls gave.
        runCall(proxy, method, args, true);
    }
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    // Help and version are answered only when they are the sole argument, and before the settings
    // are loaded, so they work even when loading would fail.
    if (args == QStringList{QStringLiteral("--help")} || args == QStringList{QStringLiteral("-h")}) {
        std::cout << kUsage;
        return 0;
    }
    if (args == QStringList{QStringLiteral("--version")}) {
        std::cout << "solbargo-cli " << ProjectVersion << "\n";
        return 0;
    }

    // Loaded first, so that the options read below replace the stored values for this run only.
    DeploymentSettings settings;
    try {
        settings = DeploymentSettings::load();
    } catch (const SettingsError &e) {
        return usage(e.what());
    }
    QString session;
    // Stops at the command word. What follows it is left alone, so a method argument may itself
    // start with "--", and decode and encode read their own options.
    while (!args.isEmpty() && args.first().startsWith(QLatin1String("--"))) {
        const QString option = args.takeFirst();
        // The options accepted here all take a value, so this is tested before the name: a lone
        // "--foo" is reported as lacking a value, not as unknown.
        if (args.isEmpty())
            return usage("missing value after " + option.toStdString());
        const QString value = args.takeFirst();
        if (option == QLatin1String("--host")) {
            settings.host = value;
        } else if (option == QLatin1String("--port")) {
            bool ok = false;
            settings.port = value.toInt(&ok);
            // The flag is needed to tell bad text from a number; the range then refuses 0 and
            // 65536.
            if (!ok || settings.port < 1 || settings.port > 65535)
                return usage("bad port " + value.toStdString());
        } else if (option == QLatin1String("--protocol")) {
            if (value != QLatin1String("http") && value != QLatin1String("https"))
                return usage("protocol is http or https");
            settings.protocol = value;
        } else if (option == QLatin1String("--session")) {
            session = value;
        } else {
            return usage("unknown option " + option.toStdString());
        }
    }
    if (args.isEmpty())
        return usage("no command");
    const QString command = args.takeFirst();

    // These two work on files alone, so they are handled before a connection is set up.
    if (command == QLatin1String("decode") || command == QLatin1String("encode")) {
        try {
            return command == QLatin1String("decode") ? cli::decodeCommand(args) : cli::encodeCommand(args);
        } catch (const cli::UsageError &e) {
            return usage(e.what());
        }
    }
    if (command != QLatin1String("call") && command != QLatin1String("batch"))
        return usage("unknown command " + command.toStdString());

    TDSRestConnection connection(settings);
    connection.SetSessionID(session);
    TServerMethods1Client proxy(connection, true);
    if (command == QLatin1String("batch"))
        return runBatch(proxy);
    // Only call needs this test, as a batch takes its method names from standard input.
    if (args.isEmpty())
        return usage("call needs a method name");
    const QString method = args.takeFirst();
    return runCall(proxy, method, args, false);
}
