#pragma once

#include <QGeoCoordinate>
#include <QObject>

class QGeoPositionInfo;
class QGeoPositionInfoSource;

namespace solbargo {

// The location sensor: while active it reports each new position of a position source,
// with the position it reported before. It starts switched off.
class LocationSensor final : public QObject {
    Q_OBJECT

public:
    // The platform's default position source is looked for when the sensor is first
    // switched on; a machine without positioning then never reports.
    explicit LocationSensor(QObject *parent = nullptr);

    // Reads the given source (taken as a child; none for a machine without positioning)
    // instead of the platform's. Set it while the sensor is off.
    void setSource(QGeoPositionInfoSource *source);

    bool isActive() const { return m_active; }
    void setActive(bool active);

signals:
    void locationChanged(const QGeoCoordinate &oldLocation, const QGeoCoordinate &newLocation);

private:
    void report(const QGeoPositionInfo &info);

    QGeoPositionInfoSource *m_source = nullptr;
    bool m_sourceLookedFor = false;
    bool m_active = false;
    QGeoCoordinate m_last;
};

} // namespace solbargo
