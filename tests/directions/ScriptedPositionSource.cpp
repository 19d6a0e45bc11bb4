#include "ScriptedPositionSource.h"

#include <QDateTime>

namespace solbargo::testing {

void ScriptedPositionSource::report(double latitude, double longitude)
{
    // Stored before the signal goes out, so a slot that asks for lastKnownPosition() gets the new
    // position, not the one before.
    m_last = QGeoPositionInfo(QGeoCoordinate(latitude, longitude), QDateTime::currentDateTimeUtc());
    emit positionUpdated(m_last);
}

QGeoPositionInfo ScriptedPositionSource::lastKnownPosition(bool) const
{
    return m_last;
}

} // namespace solbargo::testing
