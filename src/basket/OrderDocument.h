#pragma once

#include "basket/BasketLine.h"
#include "basket/CustomerRecord.h"
#include "basket/DeliveryAddress.h"

#include <QLocale>
#include <QString>

#include <optional>
#include <vector>

namespace solbargo {

// Everything the purchase order shows.
struct OrderDocumentInput {
    QString bannerImageUrl;
    QString createdDate; // the moment the document was made, as the locale writes it
    QString createdTime;
    CustomerRecord customer;
    QString reference; // the customer's own order reference, as typed
    std::optional<DeliveryAddress> delivery;
    std::vector<BasketLine> lines;
    QLocale locale; // of the amounts
};

// The HTML purchase order that is previewed and mailed to the distributor. Its fixed
// markup never changes; every inserted value is HTML-escaped, so a reference or a
// designation can neither break the document nor run script where it is read.
QString orderDocument(const OrderDocumentInput &order);

} // namespace solbargo
