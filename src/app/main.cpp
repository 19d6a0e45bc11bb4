#include "CommandLine.h"
#include "DeploymentSettings.h"
#include "TClientModule2.h"
#include "TFormMain.h"

#include <QApplication>
#include <QIcon>
#include <QMessageBox>
#include <QThreadPool>

int main(int argc, char *argv[])
{
    if (const std::optional<int> answered = solbargo::answerOnTerminal(argc, argv))
        return *answered;
    // The order preview's browser shares its drawing context with the window.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Solbargo"));
    QApplication::setDesktopFileName(QStringLiteral("solbargo"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/pictures/logo-mark.svg")));

    solbargo::DeploymentSettings settings;
    try {
        settings = solbargo::DeploymentSettings::load();
    } catch (const solbargo::SettingsError &error) {
        QMessageBox::critical(nullptr, QStringLiteral("Solbargo"), QString::fromUtf8(error.what()));
        return 1;
    }

    // A fixed portrait window. Nothing here talks to the server: the window is built
    // before the connection exists.
    solbargo::TFormMain formMain(settings);
    solbargo::TClientModule2 clientModule2(settings);
    formMain.setClientModule(&clientModule2);
    formMain.show();
    const int exitCode = QApplication::exec();
    // Background calls use the data module, which goes first.
    QThreadPool::globalInstance()->waitForDone();
    return exitCode;
}
