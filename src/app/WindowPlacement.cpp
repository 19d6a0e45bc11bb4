/*
 * Keeps the window's normal rectangle and maximised state in an ini file, and decides whether a
 * saved position can still be used. A missing file and an unreadable rectangle both read as no
 * placement, so a first start needs no special case.
 */
#include "app/WindowPlacement.h"

#include <QSettings>
#include <QStandardPaths>

namespace solbargo {

namespace {

const QString NormalKey = QStringLiteral("Window/Normal");
const QString MaximisedKey = QStringLiteral("Window/Maximised");

} // namespace

QString windowPlacementPath()
{
    // Named afresh at each call, as the user's folders are: never a path kept from the start.
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
           + QStringLiteral("/solbargo/window.conf");
}

std::optional<WindowPlacement> readWindowPlacement(const QString &path)
{
    const QSettings settings(path, QSettings::IniFormat);
    const QRect normal = settings.value(NormalKey).toRect();
    if (!normal.isValid())
        return std::nullopt;
    return WindowPlacement{normal, settings.value(MaximisedKey, false).toBool()};
}

void writeWindowPlacement(const QString &path, const WindowPlacement &placement)
{
    QSettings settings(path, QSettings::IniFormat);
    settings.setValue(NormalKey, placement.normal);
    settings.setValue(MaximisedKey, placement.maximised);
}

// A window saved at (100, 50), 800 wide, has its grip at (499, 50) and returns to (100, 50) on a
// 1920 x 1040 area at the origin. Saved at x = 2000, its grip at 2399 lies outside and there is no
// position.
std::optional<QPoint> restoredPosition(const QRect &saved, const QList<QRect> &available)
{
    const QPoint grip(saved.center().x(), saved.top());
    for (const QRect &free : available) {
        if (free.contains(grip))
            return saved.topLeft();
    }
    return std::nullopt;
}

} // namespace solbargo
