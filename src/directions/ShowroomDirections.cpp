/*
 * Chains a position to an opened map route: the sensor's signal leads to locationChanged(), which
 * asks a geocoder for the address, and the shared reverse-geocoding event brings the answer to
 * addressFound(). That switches everything off again, so each activation of the sensor opens at
 * most one route.
 */
#include "directions/ShowroomDirections.h"

#include "directions/DirectionsAddress.h"

namespace solbargo {

ShowroomDirections::ShowroomDirections(Settings settings, AddressOpener openAddress, QObject *parent)
    : QObject(parent),
      m_settings(std::move(settings)),
      m_openAddress(std::move(openAddress)),
      m_sensor(new LocationSensor(this))
{
    m_sensor->setObjectName(QStringLiteral("locationSensor"));
    connect(m_sensor, &LocationSensor::locationChanged, this,
            [this](const QGeoCoordinate &, const QGeoCoordinate &position) {
                // Exceptions must not pass through Qt's signal delivery, so they leave as a signal
                // instead.
                try {
                    locationChanged(position);
                } catch (...) {
                    emit failed(describeFailure(std::current_exception()));
                }
            });
}

// The event is shared by all geocoders, so it is cleared only while this object has a lookup under
// way.
ShowroomDirections::~ShowroomDirections()
{
    // A geocoder still looking would hand its address to an object that is gone.
    if (m_geocoder)
        ReverseGeocoder::setOnGeocodeReverse({});
}

void ShowroomDirections::locationChanged(const QGeoCoordinate &position)
{
    // Later positions reuse the geocoder. If creating it failed, the next position tries again.
    if (!m_geocoder) {
        try {
            if (const ReverseGeocoder::Class geocoderClass = ReverseGeocoder::current())
                m_geocoder = geocoderClass();
        } catch (...) {
            emit messageShown(tr("Service de géolocalisation en erreur"));
        }
        if (m_geocoder) {
            // Installed before the first request, so that the answer finds a handler.
            ReverseGeocoder::setOnGeocodeReverse([this](const QGeoAddress &address) {
                try {
                    addressFound(address);
                } catch (...) {
                    emit failed(describeFailure(std::current_exception()));
                }
            });
        }
    }
    if (m_geocoder)
        m_geocoder->geocodeToAddress(position);
}

void ShowroomDirections::addressFound(const QGeoAddress &address)
{
    // The lookup is ended before the route opens, so an error from the opener leaves nothing
    // running. Freeing the geocoder also drops answers it has already queued, and clearing the
    // event is possible here because deliverAddress() runs a copy of the handler.
    m_startLocation = solbargo::startLocation(address);
    m_sensor->setActive(false);
    ReverseGeocoder::setOnGeocodeReverse({});
    m_geocoder.reset();
    m_openAddress(directionsAddress(m_settings.mapDirectionsUrl, m_startLocation, m_settings.makerAddressLine1,
                                    m_settings.makerAddressLine2));
}

} // namespace solbargo
