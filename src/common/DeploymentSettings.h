#pragma once

#include <QString>

#include <stdexcept>

namespace solbargo {

class SettingsError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Values fixed when the application is deployed. They come from one INI file read once at
// start (`SOLBARGO_CONFIG`, else solbargo.ini beside the executable, else the system's
// configuration folder); what the file leaves out keeps the default below. Secrets such as
// the guest password have no default: they exist only in the file.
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

    QString guestLogin;
    QString guestPassword;

    QString webSiteUrl = QStringLiteral("https://www.solbargo.example/");
    QString webSiteCaption = QStringLiteral("www.solbargo.example");
    QString contactFormUrl = QStringLiteral("https://www.solbargo.example/contact");
    QString presentationVideoUrl = QStringLiteral("https://www.solbargo.example/presentation");
    QString technicalSheetFolderUrl = QStringLiteral("https://www.solbargo.example/fiches/");
    QString orderFallbackRecipient = QStringLiteral("commandes@solbargo.example");
    QString orderBannerImageUrl = QStringLiteral("https://www.solbargo.example/banniere.png");
    QString mapDirectionsUrl = QStringLiteral("https://www.openstreetmap.org/directions?");
    QString makerAddressLine1;
    QString makerAddressLine2;

    // Reads the given INI text over the defaults. `origin` names the file in error messages.
    static DeploymentSettings fromIni(const QString &text, const QString &origin);
    // The file that applies to this process, or an empty string when there is none.
    static QString locateFile();
    // The settings of this process: the located file over the defaults.
    static DeploymentSettings load();
};

} // namespace solbargo
