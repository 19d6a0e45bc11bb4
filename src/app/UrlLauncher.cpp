#include "app/UrlLauncher.h"

#include <QDesktopServices>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

namespace solbargo {

void UrlLauncher::open(const QString &address)
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    // The desktop's opener is given the text itself: Qt's parsing of an address would encode
    // it again ("Fiches techniques" as "Fiches%20techniques").
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (!opener.isEmpty() && QProcess::startDetached(opener, {address}))
        return;
#endif
    QDesktopServices::openUrl(QUrl::fromEncoded(address.toUtf8(), QUrl::TolerantMode));
}

} // namespace solbargo
