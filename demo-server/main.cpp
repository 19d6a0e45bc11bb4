// solbargo-demo-server: a stand-in for the distributor's business server, answering the
// application's remote calls from an embedded SQLite catalogue. See README.md.
#include "DemoDatabase.h"
#include "DemoMethods.h"
#include "DemoServer.h"
#include "MailOutbox.h"
#include "ServerLog.h"
#include "ServerOptions.h"
#include "SessionStore.h"
#include "SolbargoVersion.h"

#include <QCoreApplication>

#include <curl/curl.h>

#include <csignal>
#include <cstdio>
#include <iostream>
#include <thread>

using namespace solbargo::demo;

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QStringList arguments = app.arguments().mid(1);
    if (arguments.contains(QStringLiteral("--help")) || arguments.contains(QStringLiteral("-h"))) {
        std::cout << ServerOptions::usage().toStdString();
        return 0;
    }
    if (arguments.contains(QStringLiteral("--version"))) {
        std::cout << "solbargo-demo-server " << solbargo::ProjectVersion << "\n";
        return 0;
    }
    ServerOptions options;
    try {
        options = ServerOptions::parse(arguments, QCoreApplication::applicationDirPath());
    } catch (const OptionsError &e) {
        std::cerr << "solbargo-demo-server: " << e.what() << "\n" << ServerOptions::usage().toStdString();
        return 2;
    }

    // Stop on Ctrl-C or SIGTERM: the signals are taken by one thread, not by whichever
    // worker happens to run.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    curl_global_init(CURL_GLOBAL_DEFAULT);

    try {
        if (options.guestLogin.isEmpty())
            logLine("no guest account configured (GuestLogin, GuestPassword)");
        DemoDatabase database({options.databasePath.toStdString(), options.guestLogin.toStdString(),
                               options.guestPassword.toStdString(), options.generateArticles});
        MailOutbox outbox(options.outboxPath, options.smtpUrl);
        DemoMethods methods(database, outbox);
        SessionStore sessions(options.sessionTimeout);
        DemoServer server(methods, sessions, options.threads);
        const int port = server.bind(options.listenAddress, options.port);

        std::thread([&server, stopSignals] {
            int signal = 0;
            sigwait(&stopSignals, &signal);
            server.stop();
        }).detach();

        logLine("database " + options.databasePath.toStdString() + ", outbox " + options.outboxPath.toStdString()
                + (options.smtpUrl.empty() ? ", no SMTP relay" : ", SMTP relay configured"));
        std::printf("solbargo-demo-server listening on http://%s:%d/\n", options.listenAddress.c_str(), port);
        std::fflush(stdout);
        server.run();
        logLine("stopped");
    } catch (const std::exception &e) {
        std::cerr << "solbargo-demo-server: " << e.what() << "\n";
        return 1;
    }
    curl_global_cleanup();
    return 0;
}
