/*
 * Hands an address, parsed leniently, to the desktop to open.
 */
#include "u_urlOpen.h"

#include <QDesktopServices>
#include <QUrl>

namespace solbargo {

void tUrlOpen::Open(const QString &URL)
{
    QDesktopServices::openUrl(QUrl(URL, QUrl::TolerantMode));
}

} // namespace solbargo
