// Directions to the showroom from the window: the sensor's position, the geocoder's
// address through the shared event, and the route opened once.

#include "GivenAddressGeocoder.h"
#include "LocationSensor.h"
#include "ScriptedDialogs.h"
#include "ScriptedPositionSource.h"
#include "TFormMain.h"
#include "TGeocoder.h"
#include "widgets/PictureShape.h"

#include <QDesktopServices>
#include <QTest>
#include <QUrl>

#include <memory>
#include <stdexcept>

using namespace solbargo;
using solbargo::testing::GivenAddressGeocoder;
using solbargo::testing::ScriptedPositionSource;

// Stands in for the browser: QDesktopServices hands it the https addresses the form opens. The
// handler is registered by the slot's name, "open", so renaming the slot would break the link
// without a compile error.
class RouteCatcher : public QObject {
    Q_OBJECT

public:
    QStringList opened;

public slots:
    void open(const QUrl &url) { opened << url.toString(); }
};

class DirectionsFormTest : public QObject {
    Q_OBJECT

public:
    // Qt requires this attribute to be set before the application object exists, and QTEST_MAIN
    // calls initMain() ahead of creating it.
    static void initMain() { QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts); }

private slots:
    void init();
    void cleanup();

    void sensorOffAtStart();
    void routeOpenedOnceFromTheFirstAddress();
    void laterPositionStartsANewChain();
    void geocoderThatCannotBeMadeIsReportedEachTime();
    void noGeocoderMeansNoRoute();

private:
    std::unique_ptr<TFormMain> m_form;
    // Points into an object owned by the form, so it is valid from init() until cleanup() resets
    // the form.
    ScriptedDialogs *m_dialogs = nullptr;
    ScriptedPositionSource *m_source = nullptr;
    RouteCatcher m_routes;
};

void DirectionsFormTest::init()
{
    DeploymentSettings settings;
    settings.mapDirectionsUrl = QStringLiteral("https://www.google.com/maps/dir/?api=1");
    settings.makerAddressLine1 = QStringLiteral("10 avenue des Frères Lumière");
    settings.makerAddressLine2 = QStringLiteral("69008 Lyon");
    m_form = std::make_unique<TFormMain>(settings);
    auto dialogs = std::make_unique<ScriptedDialogs>();
    m_dialogs = dialogs.get();
    m_form->setDialogs(std::move(dialogs));
    m_source = new ScriptedPositionSource;
    m_form->LocationSensor1->setSource(m_source);
    // The catcher outlives the single test, so routes left by an earlier one would spoil the
    // counts.
    m_routes.opened.clear();
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &m_routes, "open");
    GivenAddressGeocoder::install(GivenAddressGeocoder::address(QStringLiteral("3"), QStringLiteral("rue de la Paix"),
                                                                QStringLiteral("75002"), QStringLiteral("Paris")));
}

void DirectionsFormTest::cleanup()
{
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    m_form.reset();
    // The form goes first, then the installed geocoder maker. The count that follows therefore
    // shows that no geocoder outlived the form that asked for it.
    TGeocoder::setCurrent({});
    QCOMPARE(GivenAddressGeocoder::alive(), 0);
}

void DirectionsFormTest::sensorOffAtStart()
{
    QVERIFY(!m_form->LocationSensor1->isActive());
    QVERIFY(m_form->Circle3->isHidden());
    m_source->report(48.8686, 2.3314);
    // Lets queued work run, so that the empty request list means the report was ignored and not
    // just delayed.
    QCoreApplication::processEvents();
    QVERIFY(GivenAddressGeocoder::requests().isEmpty());
    QVERIFY(!m_form->FGeocoder);
}

void DirectionsFormTest::routeOpenedOnceFromTheFirstAddress()
{
    m_form->LocationSensor1->setActive(true);
    m_source->report(48.8686, 2.3314);
    // A second position before the address has come asks again.
    m_source->report(48.8690, 2.3320);
    // No events have been handled since the reports, so both requests were made from inside
    // report() and neither answer can have arrived yet.
    QCOMPARE(GivenAddressGeocoder::requests().size(), 2);
    QCOMPARE(GivenAddressGeocoder::requests().last(), QGeoCoordinate(48.8690, 2.3320));

    QTRY_COMPARE(m_routes.opened.size(), 1);
    // The start "3 rue de la Paix,+75002 Paris" has its spaces turned into plus signs, giving
    // "3+rue+de+la+Paix,+75002+Paris". The destination ends in ",+" although init() sets only two
    // address lines.
    QCOMPARE(m_routes.opened[0], QStringLiteral("https://www.google.com/maps/dir/?api=1"
                                                "&origin=3+rue+de+la+Paix,+75002+Paris"
                                                "&destination=10+avenue+des+Frères+Lumière,+69008+Lyon,+"));
    QCOMPARE(m_form->StartLocation, QStringLiteral("3 rue de la Paix,+75002 Paris"));
    // The first address ends the chain: the sensor and its source stop, and the geocoder is
    // released, taking the second request with it.
    QVERIFY(!m_form->LocationSensor1->isActive());
    QVERIFY(!m_source->running());
    QVERIFY(!m_form->FGeocoder);
    QCOMPARE(GivenAddressGeocoder::alive(), 0);
    // The second answer went with its geocoder.
    QCoreApplication::processEvents();
    QCOMPARE(m_routes.opened.size(), 1);
    QVERIFY(m_dialogs->shown.isEmpty());
}

void DirectionsFormTest::laterPositionStartsANewChain()
{
    m_form->LocationSensor1->setActive(true);
    m_source->report(48.8686, 2.3314);
    QTRY_COMPARE(m_routes.opened.size(), 1);

    GivenAddressGeocoder::install(GivenAddressGeocoder::address({}, {}, {}, {}));
    // Needed again because the first address switched the sensor off.
    m_form->LocationSensor1->setActive(true);
    m_source->report(45.76, 4.83);
    QTRY_COMPARE(m_routes.opened.size(), 2);
    // With all four parts empty only the separators remain: a space between number and street,
    // ",+", and a space between postcode and town. Turning the spaces into plus signs makes " ,+ "
    // into "+,++" in the route.
    QCOMPARE(m_form->StartLocation, QStringLiteral(" ,+ "));
    QCOMPARE(m_routes.opened[1], QStringLiteral("https://www.google.com/maps/dir/?api=1&origin=+,++"
                                                "&destination=10+avenue+des+Frères+Lumière,+69008+Lyon,+"));
}

void DirectionsFormTest::geocoderThatCannotBeMadeIsReportedEachTime()
{
    TGeocoder::setCurrent([]() -> std::unique_ptr<TGeocoder> { throw std::runtime_error("no service"); });
    m_form->LocationSensor1->setActive(true);
    // The dialog is counted right after each report, before events are handled: one after the
    // first, two after the second. A failure neither silences the next one nor switches the sensor
    // off.
    for (int report = 1; report <= 2; ++report) {
        m_source->report(48.8686, 2.3314);
        QCOMPARE(m_dialogs->shown.size(), report);
        QCOMPARE(m_dialogs->shown.last().text, QStringLiteral("Service de géolocalisation en erreur"));
        QVERIFY(m_dialogs->shown.last().plain);
        QVERIFY(!m_form->FGeocoder);
    }
    QVERIFY(m_form->LocationSensor1->isActive());
    QCoreApplication::processEvents();
    QVERIFY(m_routes.opened.isEmpty());
}

void DirectionsFormTest::noGeocoderMeansNoRoute()
{
    // An empty maker, unlike one that throws, is no error: no dialog appears, and the sensor stays
    // on because no address arrives to stop it.
    TGeocoder::setCurrent({});
    m_form->LocationSensor1->setActive(true);
    m_source->report(48.8686, 2.3314);
    m_source->report(48.8690, 2.3320);
    QCoreApplication::processEvents();
    QVERIFY(!m_form->FGeocoder);
    QVERIFY(m_dialogs->shown.isEmpty());
    QVERIFY(m_routes.opened.isEmpty());
    QVERIFY(m_form->LocationSensor1->isActive());
}

// The moc output is included below because the Q_OBJECT classes are defined in this source file
// and not in a header.
QTEST_MAIN(DirectionsFormTest)
#include "DirectionsFormTest.moc"
