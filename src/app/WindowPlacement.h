#pragma once

#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>

#include <optional>

namespace solbargo {

// The window's place as the user left it: its normal geometry (without the frame; the one it
// returns to from maximised) and whether it was maximised.
struct WindowPlacement {
    QRect normal;
    bool maximised = false;
};

// Kept per user, in their own settings folder (not the deployment's solbargo.ini), read
// again at each start.
QString windowPlacementPath();
std::optional<WindowPlacement> readWindowPlacement(const QString &path);
void writeWindowPlacement(const QString &path, const WindowPlacement &placement);

// Where a window left at `saved` goes back to: there while the middle of its top edge (where
// the title bar is grabbed) lies on a screen's free part, else nowhere (the first position
// applies): a screen unplugged or made smaller since leaves no window out of reach.
std::optional<QPoint> restoredPosition(const QRect &saved, const QList<QRect> &available);

} // namespace solbargo
