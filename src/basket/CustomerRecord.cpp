/*
 * Copies the row a customer table currently stands on into a CustomerRecord, each field as text,
 * without moving the table.
 */
#include "basket/CustomerRecord.h"

#include "common/DataSetColumns.h"
#include "server/table/TFDMemTable.h"

namespace solbargo {

CustomerRecord customerRecordOf(const TFDMemTable &table)
{
    // Columns are looked up by name, so their order in the table does not matter.
    const auto text = [&table](const char *column) { return table.FieldByName(QLatin1String(column)).AsString(); };
    return {
        .number = text(column::customer::Number),
        .name = text(column::customer::Name),
        .address = text(column::customer::Address),
        .complement = text(column::customer::Complement),
        .postcode = text(column::customer::Postcode),
        .town = text(column::customer::Town),
        .country = text(column::customer::Country),
        .salesContactEmail = text(column::customer::SalesContactEmail),
    };
}

} // namespace solbargo
