#include "app/CommandLine.h"
#include "app/MainWindow.h"
#include "app/Translations.h"
#include "server/proxy/TClientModule2.h"

#include <QApplication>
#include <QMessageBox>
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
    solbargo::installFrenchTranslations();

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
    const int exitCode = QApplication::exec();
    // Calls still under way use the data module, which goes first.
    QThreadPool::globalInstance()->waitForDone();
    return exitCode;
}
