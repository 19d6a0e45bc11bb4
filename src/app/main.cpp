#include "app/CommandLine.h"
#include "app/MainWindow.h"
#include "app/SingleInstance.h"
#include "app/Translations.h"
#include "server/proxy/TClientModule2.h"

#include <QApplication>
#include <QMessageBox>
#include <QStandardPaths>
#include <QThreadPool>

int main(int argc, char *argv[])
{
    if (const std::optional<int> answered = solbargo::answerOnTerminal(argc, argv))
        return *answered;
    QApplication app(argc, argv);
    QCoreApplication::addLibraryPath(QCoreApplication::applicationDirPath() + u'/'
                                     + QStringLiteral(SOLBARGO_PLUGIN_DIR_FROM_BIN));
    QApplication::setApplicationName(QStringLiteral("Solbargo"));
    QApplication::setDesktopFileName(QStringLiteral("solbargo"));
    solbargo::installUserLanguage();
    solbargo::SingleInstance instance(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
    if (!instance.isFirst())
        return 0;

    solbargo::DeploymentSettings settings;
    try {
        settings = solbargo::DeploymentSettings::load();
    } catch (const solbargo::SettingsError &error) {
        QMessageBox::critical(nullptr, QStringLiteral("Solbargo"), QString::fromUtf8(error.what()));
        return 1;
    }

    // Nothing here talks to the server: the window is built before the connection exists.
    solbargo::MainWindow window(settings);
    solbargo::TClientModule2 clientModule(settings);
    window.setClientModule(&clientModule);
    window.show();
    QObject::connect(&instance, &solbargo::SingleInstance::activationRequested, &window, [&window] {
        // Out of the task bar as it went in: a maximised window stays maximised.
        window.setWindowState(window.windowState() & ~Qt::WindowMinimized);
        window.show();
        window.raise();
        window.activateWindow();
    });
    const int exitCode = QApplication::exec();
    // Calls still under way use the data module, which goes first.
    QThreadPool::globalInstance()->waitForDone();
    return exitCode;
}
