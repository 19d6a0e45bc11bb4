/*
 * Answers each reverse-geocoding request with one fixed address, handed to the base class's
 * deliverAddress(). The requests and the live count sit in function statics, so a test can still
 * read them once the geocoders are gone.
 */
#include "GivenAddressGeocoder.h"

namespace solbargo::testing {

GivenAddressGeocoder::GivenAddressGeocoder(QGeoAddress answer) : m_answer(std::move(answer))
{
    ++alive();
}

GivenAddressGeocoder::~GivenAddressGeocoder()
{
    --alive();
}

void GivenAddressGeocoder::geocodeToAddress(const QGeoCoordinate &position)
{
    requests().append(position);
    deliverAddress(m_answer);
}

QGeoAddress GivenAddressGeocoder::address(const QString &number, const QString &street, const QString &postcode,
                                          const QString &town)
{
    QGeoAddress a;
    a.setStreetNumber(number);
    a.setStreet(street);
    a.setPostalCode(postcode);
    a.setCity(town);
    return a;
}

void GivenAddressGeocoder::install(const QGeoAddress &answer)
{
    // The list outlives the objects, so it is emptied here; alive() is left alone.
    requests().clear();
    // The lambda keeps its own copy, so the answer may be a temporary.
    ReverseGeocoder::setCurrent([answer] { return std::make_unique<GivenAddressGeocoder>(answer); });
}

QList<QGeoCoordinate> &GivenAddressGeocoder::requests()
{
    static QList<QGeoCoordinate> asked;
    return asked;
}

int &GivenAddressGeocoder::alive()
{
    static int count = 0;
    return count;
}

} // namespace solbargo::testing
