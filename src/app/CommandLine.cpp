/*
 * Answers the help and version options as plain text, before the window is started. The arguments
 * are read straight from argv, so no Qt application object is needed; an exit code goes back when
 * something was printed, and an empty optional when the start should go on.
 */
#include "app/CommandLine.h"

#include "common/DeploymentSettings.h"
#include "common/SolbargoVersion.h"

#include <QCommandLineParser>
#include <QStringList>

#include <iostream>

namespace solbargo {
namespace {

// Names the settings files searched, then the one in force, so that the reader sees which of them
// counts on this computer.
QString helpText()
{
    QString text = QStringLiteral("Utilisation : solbargo [options]\n"
                                  "Solbargo, le catalogue et les commandes de votre distributeur d'équipements.\n"
                                  "\n"
                                  "Options :\n"
                                  "  -h, --help     affiche cette aide\n"
                                  "  -v, --version  affiche la version\n"
                                  "\n"
                                  "Réglages de déploiement : le fichier que nomme la variable SOLBARGO_CONFIG\n"
                                  "quand elle est définie, sinon le premier de ces fichiers qui existe\n");
    for (const QString &file : DeploymentSettings::searchedFiles())
        text += QStringLiteral("  ") + file + QLatin1Char('\n');
    const QString inForce = DeploymentSettings::locateFile();
    text += QStringLiteral("En vigueur : ")
            + (inForce.isEmpty() ? QStringLiteral("aucun, les valeurs par défaut") : inForce) + QLatin1Char('\n');
    return text;
}

} // namespace

std::optional<int> answerOnTerminal(int argc, char *argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    // Its parse() only records what it finds: unlike process(), it neither prints nor exits on an
    // option it doesn't know.
    QCommandLineParser parser;
    // "-reverse" is Qt's option, not -r -e -v.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    // The descriptions stay empty because helpText() writes the help, not the parser.
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")}, QString());
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")}, QString());
    parser.addOptions({help, version});
    // Qt's own options and Chromium's are the window's business: unknown here, no error.
    parser.parse(arguments);
    // Tested before help, so when both options are given only the version is printed.
    if (parser.isSet(version)) {
        std::cout << "solbargo " << ProjectVersion << "\n"
                  << ProjectVersion << " est la version de ce programme, celle de son paquet : "
                  << "donnez-la pour signaler un problème.\n"
                  << CustomerVersion << " est la version de Solbargo que voient les clients, "
                  << "en haut de la page de connexion.\n"
                  << std::flush;
        return 0;
    }
    if (parser.isSet(help)) {
        std::cout << helpText().toStdString() << std::flush;
        return 0;
    }
    return std::nullopt;
}

} // namespace solbargo
