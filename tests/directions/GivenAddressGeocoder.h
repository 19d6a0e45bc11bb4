#pragma once

#include "directions/ReverseGeocoder.h"

#include <QGeoAddress>
#include <QList>

namespace solbargo::testing {

// A geocoder that answers every request with the same given address through the shared
// event, and counts requests and live objects. Install it with install() as the
// platform's geocoder class.
class GivenAddressGeocoder final : public ReverseGeocoder {
public:
    explicit GivenAddressGeocoder(QGeoAddress answer);
    ~GivenAddressGeocoder() override;

    void geocodeToAddress(const QGeoCoordinate &position) override;

    static QGeoAddress address(const QString &number, const QString &street, const QString &postcode,
                               const QString &town);
    static void install(const QGeoAddress &answer);

    // Positions asked about since the last install, by any object of this class.
    static QList<QGeoCoordinate> &requests();
    static int &alive();

private:
    QGeoAddress m_answer;
};

} // namespace solbargo::testing
