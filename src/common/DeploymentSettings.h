#pragma once

#include <QString>
#include <QStringList>

#include <stdexcept>

namespace solbargo {

class SettingsError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Values fixed when the application is deployed. They come from one INI file read once at
// start (the first of searchedFiles() that exists); what the file leaves out keeps the
// default below. Secrets such as the guest password have no default: they exist only in the
// file.
struct DeploymentSettings {
    QString host = QStringLiteral("127.0.0.1");
    int port = 8040;
    QString protocol = QStringLiteral("http");
    int connectTimeoutMs = 10'000;
    int totalTimeoutMs = 60'000;
    qint64 maxReplyBytes = 256ll << 20;
    qint64 maxInflatedBytes = 256ll << 20;
    // What the datasets of one reply may take in memory together, inflated bytes and values:
    // a category of 1,000,000 articles fits.
    qint64 maxReplyMemoryBytes = 1ll << 30;
    // A call whose request line would be longer goes as a POST with its parameters in the body.
    int maxRequestLineBytes = 8000;

    // What the photos kept for browsing without a network may take on disk.
    qint64 photoCacheBytes = 200ll << 20;

    QString guestLogin;
    QString guestPassword;

    QString webSiteUrl = QStringLiteral("https://www.solbargo.example/");
    // When the file leaves it out, the web site's address in capitals (captionOf).
    QString webSiteCaption = QStringLiteral("WWW.SOLBARGO.EXAMPLE");
    QString contactFormUrl = QStringLiteral("https://www.solbargo.example/fr/formulaire-de-contact-3");
    QString presentationVideoUrl = QStringLiteral("https://www.solbargo.example/presentation");
    QString technicalSheetFolderUrl = QStringLiteral("https://www.solbargo.example/documents/Fiches techniques/");
    QString orderFallbackRecipient = QStringLiteral("commandes@solbargo.example");
    QString orderBannerImageUrl = QStringLiteral("https://www.solbargo.example/banniere.png");
    // The route appends "&origin=..." and "&destination=...".
    QString mapDirectionsUrl = QStringLiteral("https://www.google.com/maps/dir/?api=1");
    QString makerAddressLine1;
    QString makerAddressLine2;

    // The caption of a web site's address: its host and path, in capitals
    // ("https://www.solbargo.example/" gives "WWW.SOLBARGO.EXAMPLE").
    static QString captionOf(const QString &webSiteUrl);
    // Reads the given INI text over the defaults. `origin` names the file in error messages.
    static DeploymentSettings fromIni(const QString &text, const QString &origin);
    // Where the file is looked for, in this order: $SOLBARGO_CONFIG alone when it is set; else
    // solbargo.ini beside the executable when it runs from a build (never in an installed
    // program's bin folder), solbargo/solbargo.ini in the user's and then the system's
    // configuration folders ($XDG_CONFIG_HOME, $XDG_CONFIG_DIRS), and the settings installed
    // with the program (<prefix>/share/solbargo/solbargo.ini).
    static QStringList searchedFiles();
    // The file that applies to this process, or an empty string when there is none.
    static QString locateFile();
    // The settings of this process: the located file over the defaults.
    static DeploymentSettings load();
};

// Whether a program in `executableFolder` runs from a CMake build folder (which holds
// CMakeFiles/) rather than from where it was installed: only a build keeps its settings
// beside the executable.
bool runsFromBuildFolder(const QString &executableFolder);

} // namespace solbargo
