/*
 * Reads delivery addresses from the table's rows and finds them again by position. An index into
 * the list from addressEntries is turned back into a row by chosenDeliveryAddress, so the two
 * agree only while the table keeps the same rows in the same order.
 */
#include "basket/DeliveryAddress.h"

#include "common/DataSetColumns.h"
#include "server/table/TFDMemTable.h"

namespace solbargo {

DeliveryAddress deliveryAddressOf(const TFDMemTable &table)
{
    const auto text = [&table](const char *column) { return table.FieldByName(QLatin1String(column)).AsString(); };
    return {
        .name = text(column::address::Name),
        .address = text(column::address::Street),
        .complement = text(column::address::Complement),
        .postcode = text(column::address::Postcode),
        .town = text(column::address::Town),
        .country = text(column::address::Country),
    };
}

QString addressEntryText(const DeliveryAddress &a)
{
    const QChar space = u' ';
    return a.name + space + a.address + space + a.complement + space + a.postcode + space + a.town + space + a.country;
}

QStringList addressEntries(TFDMemTable &table)
{
    QStringList entries;
    // A closed table gives an empty list before any row is touched.
    if (!table.Active())
        return entries;
    entries.reserve(table.RecordCount());
    for (table.First(); !table.Eof(); table.Next())
        entries.append(addressEntryText(deliveryAddressOf(table)));
    return entries;
}

DeliveryAddress chosenDeliveryAddress(TFDMemTable &table, int entryIndex)
{
    // Entries count from 0 and records from 1: entry 2 is record 3. Every negative index, not only
    // -1, takes the first branch.
    if (entryIndex + 1 < 1)
        table.First();
    else
        table.SetRecNo(entryIndex + 1);
    return deliveryAddressOf(table);
}

} // namespace solbargo
