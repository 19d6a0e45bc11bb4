#include "UrlLauncher.h"

#include <QDesktopServices>
#include <QUrl>

namespace solbargo {

void UrlLauncher::open(const QString &address)
{
    QDesktopServices::openUrl(QUrl(address, QUrl::TolerantMode));
}

} // namespace solbargo
