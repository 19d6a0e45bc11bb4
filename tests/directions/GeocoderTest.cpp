/*
 * Checks the reverse geocoding hook with a geocoder that answers with an address chosen by the
 * test. Installing it sets a shared factory; a geocoder made by that factory takes a coordinate,
 * and the address reaches the shared event handler only when the event loop runs. Each test
 * therefore sets the handler, makes the request and then processes events.
 */
#include "GivenAddressGeocoder.h"
#include "directions/ReverseGeocoder.h"

#include "tests/support/QtEventLoop.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <optional>

using namespace solbargo;
using solbargo::testing::GivenAddressGeocoder;

namespace {

struct GeocoderTest : solbargo::testing::QtEventLoop {
    // Handler and factory are shared by the whole program. The handlers capture local variables of
    // a test by reference, so they must be gone before the next test runs.
    void TearDown() override
    {
        ReverseGeocoder::setOnGeocodeReverse({});
        ReverseGeocoder::setCurrent({});
    }
};

} // namespace

TEST_F(GeocoderTest, NoGeocoderClassUntilOneIsInstalled)
{
    EXPECT_FALSE(ReverseGeocoder::current());
    GivenAddressGeocoder::install(QGeoAddress());
    ASSERT_TRUE(ReverseGeocoder::current());
    // The first call fetches the factory, the second makes a geocoder with it.
    EXPECT_TRUE(ReverseGeocoder::current()());
}

TEST_F(GeocoderTest, AddressArrivesLaterThroughTheSharedEvent)
{
    const QGeoAddress paris = GivenAddressGeocoder::address(QStringLiteral("3"), QStringLiteral("rue de la Paix"),
                                                            QStringLiteral("75002"), QStringLiteral("Paris"));
    GivenAddressGeocoder::install(paris);
    std::optional<QGeoAddress> received;
    ReverseGeocoder::setOnGeocodeReverse([&](const QGeoAddress &a) { received = a; });

    const auto geocoder = ReverseGeocoder::current()();
    geocoder->geocodeToAddress(QGeoCoordinate(48.8686, 2.3314));
    // Nothing may arrive until events are processed.
    EXPECT_FALSE(received) << "delivered from inside the request";
    QCoreApplication::processEvents();
    ASSERT_TRUE(received);
    EXPECT_EQ(*received, paris);
    ASSERT_EQ(GivenAddressGeocoder::requests().size(), 1);
    EXPECT_EQ(GivenAddressGeocoder::requests().front(), QGeoCoordinate(48.8686, 2.3314));
}

TEST_F(GeocoderTest, ClearedEventOrFreedGeocoderDeliversNothing)
{
    GivenAddressGeocoder::install(QGeoAddress());
    int calls = 0;
    ReverseGeocoder::setOnGeocodeReverse([&](const QGeoAddress &) { ++calls; });

    auto kept = ReverseGeocoder::current()();
    kept->geocodeToAddress(QGeoCoordinate(45, 4));
    // Cleared after the request, while the geocoder stays alive, so only the absent handler can
    // stop the delivery.
    ReverseGeocoder::setOnGeocodeReverse({});
    QCoreApplication::processEvents();
    EXPECT_EQ(calls, 0);

    ReverseGeocoder::setOnGeocodeReverse([&](const QGeoAddress &) { ++calls; });
    auto freed = ReverseGeocoder::current()();
    freed->geocodeToAddress(QGeoCoordinate(45, 4));
    // Here the handler is set and the geocoder is destroyed with its answer still pending.
    freed.reset();
    QCoreApplication::processEvents();
    EXPECT_EQ(calls, 0);
}
