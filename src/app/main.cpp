#include "MainWindow.h"
#include "server/proxy/TClientModule2.h"

#include <QApplication>
#include <QMessageBox>
#include <QThreadPool>

int main(int argc, char *argv[])
{
    // The order preview's browser shares its drawing context with the window.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Solbargo"));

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
