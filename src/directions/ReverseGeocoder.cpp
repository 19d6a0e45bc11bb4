#include "directions/ReverseGeocoder.h"

#include <QCoreApplication>
#include <QPointer>

namespace solbargo {

namespace {

ReverseGeocoder::Class &installedClass()
{
    static ReverseGeocoder::Class geocoderClass;
    return geocoderClass;
}

ReverseGeocoder::ReverseHandler &reverseHandler()
{
    static ReverseGeocoder::ReverseHandler handler;
    return handler;
}

} // namespace

ReverseGeocoder::Class ReverseGeocoder::current()
{
    return installedClass();
}

void ReverseGeocoder::setCurrent(Class geocoderClass)
{
    installedClass() = std::move(geocoderClass);
}

void ReverseGeocoder::setOnGeocodeReverse(ReverseHandler handler)
{
    reverseHandler() = std::move(handler);
}

void ReverseGeocoder::deliverAddress(const QGeoAddress &address)
{
    // Queued to the application's thread, where the window's handlers run, and run from
    // the event loop so that the handler may free this geocoder.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [geocoder = QPointer<ReverseGeocoder>(this), address] {
            // A copy: the handler may clear the event.
            const ReverseHandler handler = reverseHandler();
            if (geocoder && handler)
                handler(address);
        },
        Qt::QueuedConnection);
}

} // namespace solbargo
