#include "CustomerRecord.h"

#include "table/TFDMemTable.h"

namespace solbargo {

CustomerRecord customerRecordOf(const TFDMemTable &table)
{
    const auto text = [&table](const char *column) { return table.FieldByName(QLatin1String(column)).AsString(); };
    return {
        .number = text("CT_NUM"),
        .name = text("CT_INTITULE"),
        .address = text("Adresse"),
        .complement = text("Complement"),
        .postcode = text("CodePostal"),
        .town = text("Ville"),
        .country = text("Pays"),
        .salesContactEmail = text("EmailCial"),
    };
}

} // namespace solbargo
