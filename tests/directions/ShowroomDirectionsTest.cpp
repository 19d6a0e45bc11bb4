// The route to the showroom: the sensor's position, the geocoder's address through the
// shared event, and the route opened once.

#include "directions/ShowroomDirections.h"
#include "GivenAddressGeocoder.h"
#include "ScriptedPositionSource.h"

#include "tests/support/QtEventLoop.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <stdexcept>

using namespace solbargo;
using solbargo::testing::GivenAddressGeocoder;
using solbargo::testing::ScriptedPositionSource;

namespace {

// Collects routes and messages in lists instead of opening or showing them. A test moves things
// along by calling source->report() and then letting the event loop deliver the address.
struct ShowroomDirectionsTest : solbargo::testing::QtEventLoop {
    QStringList routes;
    QStringList messages;
    std::unique_ptr<ShowroomDirections> directions;
    ScriptedPositionSource *source = new ScriptedPositionSource;

    void SetUp() override
    {
        directions = std::make_unique<ShowroomDirections>(
            ShowroomDirections::Settings{QStringLiteral("https://www.google.com/maps/dir/?api=1"),
                                         QStringLiteral("10 avenue des Frères Lumière"), QStringLiteral("69008 Lyon")},
            [this](const QString &address) { routes << address; });
        directions->sensor().setSource(source);
        QObject::connect(directions.get(), &ShowroomDirections::messageShown,
                         [this](const QString &text) { messages << text; });
        // The geocoder may be installed after directions is built, and replaced later by a test,
        // because it is made only when a position comes in.
        GivenAddressGeocoder::install(GivenAddressGeocoder::address(
            QStringLiteral("3"), QStringLiteral("rue de la Paix"), QStringLiteral("75002"), QStringLiteral("Paris")));
    }

    void TearDown() override
    {
        // Goes first, so that a geocoder it still holds is destroyed before the live count is
        // checked. The factory and the count are static: left as they are, they would carry over
        // into the next test.
        directions.reset();
        ReverseGeocoder::setCurrent({});
        EXPECT_EQ(GivenAddressGeocoder::alive(), 0);
    }

    // Until the queued address has arrived, or a second has passed.
    void settle()
    {
        // Ends as soon as routes has an entry, so a test waiting for a further route must clear
        // the list first. A time-out is not reported here; callers check routes.size().
        runUntil([this] { return !routes.isEmpty(); }, 1'000);
    }
};

} // namespace

TEST_F(ShowroomDirectionsTest, SensorOffAtStart)
{
    EXPECT_FALSE(directions->sensor().isActive());
    source->report(48.8686, 2.3314);
    // Gives a queued answer its chance to arrive, so that the checks below do not pass merely by
    // being early.
    QCoreApplication::processEvents();
    EXPECT_TRUE(GivenAddressGeocoder::requests().isEmpty());
    EXPECT_FALSE(directions->isLookingUpAddress());
}

TEST_F(ShowroomDirectionsTest, RouteOpenedOnceFromTheFirstAddress)
{
    directions->sensor().setActive(true);
    source->report(48.8686, 2.3314);
    // A second position before the address has come asks again.
    source->report(48.8690, 2.3320);
    // Both requests are made inside report(), before the event loop has run and so before an
    // address can arrive.
    ASSERT_EQ(GivenAddressGeocoder::requests().size(), 2);
    EXPECT_EQ(GivenAddressGeocoder::requests().last(), QGeoCoordinate(48.8690, 2.3320));

    settle();
    ASSERT_EQ(routes.size(), 1);
    // The origin is the start location with its spaces turned into pluses: "3 rue de la
    // Paix,+75002 Paris" gives "3+rue+de+la+Paix,+75002+Paris". The destination is built likewise
    // from the two settings, with a further ",+" at its end; accents stay as they are.
    EXPECT_EQ(routes[0], QStringLiteral("https://www.google.com/maps/dir/?api=1"
                                        "&origin=3+rue+de+la+Paix,+75002+Paris"
                                        "&destination=10+avenue+des+Frères+Lumière,+69008+Lyon,+"));
    EXPECT_EQ(directions->startLocation(), QStringLiteral("3 rue de la Paix,+75002 Paris"));
    // The first address ends the chain: the sensor stops its source and both geocoders are
    // released, although the second had an answer on its way.
    EXPECT_FALSE(directions->sensor().isActive());
    EXPECT_FALSE(source->running());
    EXPECT_FALSE(directions->isLookingUpAddress());
    EXPECT_EQ(GivenAddressGeocoder::alive(), 0);
    // The second answer went with its geocoder.
    QCoreApplication::processEvents();
    EXPECT_EQ(routes.size(), 1);
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(ShowroomDirectionsTest, LaterPositionStartsANewChain)
{
    directions->sensor().setActive(true);
    source->report(48.8686, 2.3314);
    settle();
    ASSERT_EQ(routes.size(), 1);

    GivenAddressGeocoder::install(GivenAddressGeocoder::address({}, {}, {}, {}));
    // The first route switched the sensor off, so without this the next position would be dropped.
    directions->sensor().setActive(true);
    source->report(45.76, 4.83);
    // The new address is still queued at this point, so only the old route is removed. With that
    // one left in, settle() would end at once.
    routes.clear();
    settle();
    ASSERT_EQ(routes.size(), 1);
    // With all four parts empty only the separators remain: a space, ",+" and a space. In the
    // route the spaces become pluses, giving "+,++".
    EXPECT_EQ(directions->startLocation(), QStringLiteral(" ,+ "));
    EXPECT_EQ(routes[0], QStringLiteral("https://www.google.com/maps/dir/?api=1&origin=+,++"
                                        "&destination=10+avenue+des+Frères+Lumière,+69008+Lyon,+"));
}

TEST_F(ShowroomDirectionsTest, GeocoderThatCannotBeMadeIsReportedEachTime)
{
    ReverseGeocoder::setCurrent([]() -> std::unique_ptr<ReverseGeocoder> { throw std::runtime_error("no service"); });
    directions->sensor().setActive(true);
    for (int report = 1; report <= 2; ++report) {
        source->report(48.8686, 2.3314);
        // The count starts at 1, so it is also the number of messages due: one after the first
        // position, two after the second. The message has to be there as soon as report() returns.
        ASSERT_EQ(messages.size(), report);
        EXPECT_EQ(messages.last(), QStringLiteral("Service de géolocalisation en erreur"));
        EXPECT_FALSE(directions->isLookingUpAddress());
    }
    // Unlike a found address, a failure leaves the sensor on, so the next position tries again.
    EXPECT_TRUE(directions->sensor().isActive());
    QCoreApplication::processEvents();
    EXPECT_TRUE(routes.isEmpty());
}

TEST_F(ShowroomDirectionsTest, NoGeocoderMeansNoRoute)
{
    // An empty factory replaces the one from SetUp. Unlike a factory that throws, it gives no
    // message; the lookup still must not stay pending.
    ReverseGeocoder::setCurrent({});
    directions->sensor().setActive(true);
    source->report(48.8686, 2.3314);
    source->report(48.8690, 2.3320);
    QCoreApplication::processEvents();
    EXPECT_FALSE(directions->isLookingUpAddress());
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_TRUE(routes.isEmpty());
    EXPECT_TRUE(directions->sensor().isActive());
}
