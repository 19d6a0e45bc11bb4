#include "TGeocoder.h"

#include <QCoreApplication>
#include <QPointer>

namespace solbargo {

namespace {

TGeocoder::Class &installedClass()
{
    static TGeocoder::Class geocoderClass;
    return geocoderClass;
}

TGeocoder::ReverseHandler &reverseHandler()
{
    static TGeocoder::ReverseHandler handler;
    return handler;
}

} // namespace

TGeocoder::Class TGeocoder::current()
{
    return installedClass();
}

void TGeocoder::setCurrent(Class geocoderClass)
{
    installedClass() = std::move(geocoderClass);
}

void TGeocoder::setOnGeocodeReverse(ReverseHandler handler)
{
    reverseHandler() = std::move(handler);
}

void TGeocoder::deliverAddress(const QGeoAddress &address)
{
    // Queued to the application's thread, where the window's handlers run, and run from
    // the event loop so that the handler may free this geocoder.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [geocoder = QPointer<TGeocoder>(this), address] {
            // A copy: the handler may clear the event.
            const ReverseHandler handler = reverseHandler();
            if (geocoder && handler)
                handler(address);
        },
        Qt::QueuedConnection);
}

} // namespace solbargo
