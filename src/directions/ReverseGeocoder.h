#pragma once

#include <QGeoAddress>
#include <QGeoCoordinate>
#include <QObject>

#include <functional>
#include <memory>

namespace solbargo {

// A reverse geocoder: turns a position into a civic address. Qt 6.4 has none, and a real
// one needs a network service; so the platform's geocoder class is whatever has been
// installed with setCurrent, and there is none until then.
class ReverseGeocoder : public QObject {
public:
    using Class = std::function<std::unique_ptr<ReverseGeocoder>()>;
    using ReverseHandler = std::function<void(const QGeoAddress &)>;

    // The geocoder class of this run; empty when the platform has none.
    static Class current();
    static void setCurrent(Class geocoderClass);

    // The one reverse-geocoding event, shared by every geocoder object; an empty handler
    // clears it.
    static void setOnGeocodeReverse(ReverseHandler handler);

    // Asks for the address of a position; the answer, if any, comes through the event.
    virtual void geocodeToAddress(const QGeoCoordinate &position) = 0;

protected:
    // Hands the address to the event later, on the application's thread, from any thread:
    // never from inside a request, and not at all once this geocoder is gone.
    void deliverAddress(const QGeoAddress &address);
};

} // namespace solbargo
