#pragma once

#include <QString>

class QGeoAddress;

namespace solbargo {

// The user's position as a route origin: "<number> <street>,+<postcode> <town>". Empty
// parts stay empty; the separators are always written.
QString startLocation(const QGeoAddress &address);

// The map page of the route: the directions address followed by "&origin=" and the start
// and "&destination=" and the premises' address lines, each non-empty line followed by
// ",+". Only spaces are changed (into "+"); every other character goes as it is.
QString directionsAddress(const QString &mapDirectionsUrl, const QString &start, const QString &makerLine1,
                          const QString &makerLine2);

} // namespace solbargo
