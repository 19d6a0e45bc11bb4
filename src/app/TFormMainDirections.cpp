// Directions to the showroom: the user's position, its street address, and the map route
// to the premises. Nothing in the application switches the sensor on.

#include "DirectionsAddress.h"
#include "LocationSensor.h"
#include "TFormMain.h"
#include "TGeocoder.h"
#include "dialogs/MessageDialogs.h"
#include "u_urlOpen.h"

namespace solbargo {

// The form owns the sensor. Each change of position goes through runGuarded, as the other handlers
// do.
void TFormMain::makeLocationSensor()
{
    LocationSensor1 = new LocationSensor(this);
    LocationSensor1->setObjectName(QStringLiteral("LocationSensor1"));
    connect(LocationSensor1, &LocationSensor::locationChanged, this,
            [this](const QGeoCoordinate &oldLocation, const QGeoCoordinate &newLocation) {
                runGuarded([&] { LocationSensor1LocationChanged(LocationSensor1, oldLocation, newLocation); });
            });
}

// The geocoder is made at the first position and kept until its answer arrives. A further position
// in the meantime uses the same one.
void TFormMain::LocationSensor1LocationChanged(QObject *, const QGeoCoordinate &, const QGeoCoordinate &NewLocation)
{
    if (!FGeocoder) {
        try {
            // A null class means no geocoder is available; the position is then dropped without a
            // message.
            if (const TGeocoder::Class geocoderClass = TGeocoder::current())
                FGeocoder = geocoderClass();
        } catch (...) {
            // FGeocoder stays empty after this, so the next position tries again to create one.
            dialogs().showMessage(QStringLiteral("Service de géolocalisation en erreur"));
        }
        if (FGeocoder) {
            TGeocoder::setOnGeocodeReverse(
                [this](const QGeoAddress &address) { runGuarded([&] { ReverseGeocodeDone(address); }); });
        }
    }
    if (FGeocoder)
        FGeocoder->geocodeToAddress(NewLocation);
}

// One answer ends the search: the sensor stops, the callback is removed and the geocoder released
// before the map opens, so later positions do not open it again.
void TFormMain::ReverseGeocodeDone(const QGeoAddress &Address)
{
    StartLocation = startLocation(Address);
    LocationSensor1->setActive(false);
    TGeocoder::setOnGeocodeReverse({});
    FGeocoder.reset();
    OpenDirections();
}

// Uses StartLocation as it stands, so ReverseGeocodeDone sets it first. The address pattern and
// the destination lines come from the settings.
void TFormMain::OpenDirections()
{
    tUrlOpen::Open(directionsAddress(m_settings.mapDirectionsUrl, StartLocation, m_settings.makerAddressLine1,
                                     m_settings.makerAddressLine2));
}

} // namespace solbargo
