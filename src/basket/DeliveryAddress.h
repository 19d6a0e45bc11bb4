#pragma once

#include <QString>
#include <QStringList>

namespace solbargo {

class TFDMemTable;

// One delivery address of the customer, as the address table holds it.
struct DeliveryAddress {
    QString name; // LI_Intitule
    QString address; // LI_Adresse
    QString complement; // LI_Complement
    QString postcode; // LI_CodePostal
    QString town; // LI_Ville
    QString country; // LI_Pays
};

// The current row of the address table.
DeliveryAddress deliveryAddressOf(const TFDMemTable &table);

// The text the address list offers for an address: the six fields joined by single
// spaces, nothing trimmed, so an empty field leaves two spaces side by side.
QString addressEntryText(const DeliveryAddress &address);

// One entry per record, in the server's order; the table ends on its last record.
QStringList addressEntries(TFDMemTable &table);

// The address of list entry `entryIndex`: the table is moved to record entryIndex + 1.
// With no entry chosen (-1) that lands on the first record.
DeliveryAddress chosenDeliveryAddress(TFDMemTable &table, int entryIndex);

} // namespace solbargo
