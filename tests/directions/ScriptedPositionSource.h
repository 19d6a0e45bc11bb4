#pragma once

#include <QGeoPositionInfoSource>

namespace solbargo::testing {

// A position source that reports the positions a test gives it, and records whether it
// was asked to run.
class ScriptedPositionSource final : public QGeoPositionInfoSource {
public:
    explicit ScriptedPositionSource(QObject *parent = nullptr) : QGeoPositionInfoSource(parent) { }

    bool running() const { return m_running; }
    // Reports a position now, as a platform source does, whether it was asked to run or not.
    void report(double latitude, double longitude);

    QGeoPositionInfo lastKnownPosition(bool fromSatellitePositioningMethodsOnly = false) const override;
    PositioningMethods supportedPositioningMethods() const override { return AllPositioningMethods; }
    int minimumUpdateInterval() const override { return 0; }
    Error error() const override { return NoError; }
    void startUpdates() override { m_running = true; }
    void stopUpdates() override { m_running = false; }
    void requestUpdate(int) override { }

private:
    bool m_running = false;
    QGeoPositionInfo m_last;
};

} // namespace solbargo::testing
