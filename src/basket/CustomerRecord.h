#pragma once

#include <QString>

namespace solbargo {

class TFDMemTable;

// The values of the signed-in customer's record that the order uses.
struct CustomerRecord {
    QString number; // CT_NUM
    QString name; // CT_INTITULE
    QString address; // Adresse
    QString complement; // Complement
    QString postcode; // CodePostal
    QString town; // Ville
    QString country; // Pays
    QString salesContactEmail; // EmailCial
};

// The current row of the customer table; a missing column fails with the table's error.
CustomerRecord customerRecordOf(const TFDMemTable &table);

} // namespace solbargo
