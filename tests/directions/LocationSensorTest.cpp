/*
 * Drives a LocationSensor by hand through a ScriptedPositionSource and checks what its
 * locationChanged signal carries. No event loop runs between a report and its checks, so the
 * signal has to arrive before report() returns.
 */
#include "directions/LocationSensor.h"
#include "ScriptedPositionSource.h"

#include <gtest/gtest.h>

#include <QList>
#include <QPair>

using namespace solbargo;
using solbargo::testing::ScriptedPositionSource;

namespace {

struct Reports {
    QList<QPair<QGeoCoordinate, QGeoCoordinate>> seen;
    // The connection holds this and has no context object to end it: do not copy or move a Reports
    // once connected, nor report positions after it is gone.
    void connectTo(LocationSensor &sensor)
    {
        QObject::connect(&sensor, &LocationSensor::locationChanged,
                         [this](const QGeoCoordinate &from, const QGeoCoordinate &to) {
                             seen.append({from, to});
                         });
    }
};

} // namespace

TEST(LocationSensor, ReportsOnlyWhileActiveWithThePreviousPosition)
{
    auto *source = new ScriptedPositionSource;
    LocationSensor sensor;
    sensor.setSource(source);
    Reports reports;
    reports.connectTo(sensor);

    EXPECT_FALSE(sensor.isActive());
    // The source emits even when not running, so the sensor itself has to drop this one.
    source->report(1, 1);
    EXPECT_TRUE(reports.seen.isEmpty());

    sensor.setActive(true);
    EXPECT_TRUE(source->running());
    source->report(45.75, 4.85);
    source->report(45.76, 4.83);
    ASSERT_EQ(reports.seen.size(), 2);
    // Nothing comes before the first report, so its "from" is invalid; the dropped (1, 1) does not
    // count as a previous position.
    EXPECT_FALSE(reports.seen[0].first.isValid());
    EXPECT_EQ(reports.seen[0].second, QGeoCoordinate(45.75, 4.85));
    EXPECT_EQ(reports.seen[1].first, QGeoCoordinate(45.75, 4.85));
    EXPECT_EQ(reports.seen[1].second, QGeoCoordinate(45.76, 4.83));

    sensor.setActive(false);
    EXPECT_FALSE(source->running());
    source->report(0, 0);
    EXPECT_EQ(reports.seen.size(), 2);
}

TEST(LocationSensor, WithoutSourceItSwitchesButNeverReports)
{
    LocationSensor sensor;
    sensor.setSource(nullptr);
    Reports reports;
    reports.connectTo(sensor);
    sensor.setActive(true);
    EXPECT_TRUE(sensor.isActive());
    sensor.setActive(false);
    EXPECT_FALSE(sensor.isActive());
    EXPECT_TRUE(reports.seen.isEmpty());
}
