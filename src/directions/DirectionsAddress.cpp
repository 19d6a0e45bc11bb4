/*
 * Builds the route's address from a start and the premises' lines, turning spaces into "+" only
 * when the parts are joined.
 */
#include "directions/DirectionsAddress.h"

#include "directions/ReplaceChar.h"

#include <QGeoAddress>

namespace solbargo {

namespace {

QString plusForSpace(const QString &text)
{
    return ReplaceChar(text, QChar(u' '), QChar(u'+'));
}

} // namespace

// The "+" after the comma is already in its final form; the spaces are changed later by
// directionsAddress(). An address with no parts gives " ,+ ", which ends up as "+,++".
QString startLocation(const QGeoAddress &address)
{
    return address.streetNumber() + QLatin1Char(' ') + address.street() + QLatin1String(",+") + address.postalCode()
           + QLatin1Char(' ') + address.city();
}

QString directionsAddress(const QString &mapDirectionsUrl, const QString &start, const QString &makerLine1,
                          const QString &makerLine2)
{
    // Lines "A B" and "C" end up as "A+B,+C,+"; the last separator stays.
    QString destination;
    for (const QString &line : {makerLine1, makerLine2}) {
        if (!line.isEmpty())
            destination += line + QLatin1Char(',') + QLatin1Char('+');
    }
    return mapDirectionsUrl + QLatin1String("&origin=") + plusForSpace(start) + QLatin1String("&destination=")
           + plusForSpace(destination);
}

} // namespace solbargo
