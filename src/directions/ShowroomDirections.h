#pragma once

#include "directions/LocationSensor.h"
#include "directions/ReverseGeocoder.h"

#include "server/wire/Failure.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

namespace solbargo {

// The route to the distributor's premises: once the location sensor is switched on, the
// user's position is turned into a street address and the map route from there is opened.
// Nothing in the application switches the sensor on.
class ShowroomDirections final : public QObject {
    Q_OBJECT

public:
    struct Settings {
        QString mapDirectionsUrl;
        QString makerAddressLine1;
        QString makerAddressLine2;
    };
    using AddressOpener = std::function<void(const QString &address)>;

    ShowroomDirections(Settings settings, AddressOpener openAddress, QObject *parent = nullptr);
    ~ShowroomDirections() override;

    LocationSensor &sensor() { return *m_sensor; }
    // The user's position as a street address, once found.
    const QString &startLocation() const { return m_startLocation; }
    // True while a geocoder looks for the address of the latest position.
    bool isLookingUpAddress() const { return m_geocoder != nullptr; }

signals:
    // A plain message for the user.
    void messageShown(const QString &message);
    void failed(const Failure &failure);

private:
    void locationChanged(const QGeoCoordinate &position);
    void addressFound(const QGeoAddress &address);

    Settings m_settings;
    AddressOpener m_openAddress;
    LocationSensor *m_sensor;
    std::unique_ptr<ReverseGeocoder> m_geocoder;
    QString m_startLocation;
};

} // namespace solbargo
