/*
 * Passes on positions from one source, found on first use or given by setSource(), while the
 * sensor is active.
 */
#include "directions/LocationSensor.h"

#include <QGeoPositionInfoSource>

namespace solbargo {

LocationSensor::LocationSensor(QObject *parent) : QObject(parent)
{
}

void LocationSensor::setSource(QGeoPositionInfoSource *source)
{
    delete m_source;
    // Set even for a null source, so that setActive() does not then look for the platform's.
    m_sourceLookedFor = true;
    m_source = source;
    if (!m_source)
        return;
    m_source->setParent(this);
    connect(m_source, &QGeoPositionInfoSource::positionUpdated, this, &LocationSensor::report);
}

void LocationSensor::setActive(bool active)
{
    if (active == m_active)
        return;
    // Set before the source starts, since report() drops positions while this is false. It stays
    // true even when no source is found.
    m_active = active;
    if (active && !m_sourceLookedFor)
        setSource(QGeoPositionInfoSource::createDefaultSource(this));
    if (!m_source)
        return;
    if (active)
        m_source->startUpdates();
    else
        m_source->stopUpdates();
}

void LocationSensor::report(const QGeoPositionInfo &info)
{
    // A position already on its way when the sensor was switched off is not reported.
    if (!m_active || !info.isValid())
        return;
    // The first report carries an invalid previous position. The last one is kept while the sensor
    // is off, so it is the previous one after a restart.
    const QGeoCoordinate previous = m_last;
    m_last = info.coordinate();
    emit locationChanged(previous, m_last);
}

} // namespace solbargo
