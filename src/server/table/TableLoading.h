#pragma once

#include "server/table/TFDMemTable.h"

#include <stdexcept>

namespace solbargo {

// A failed consistency check, with the source name and line the message has always given.
class EAssertionFailed : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The replies that must carry exactly one dataset, each checked under its own message.
enum class ExpectedDataSet { CustomerRecord, Articles, DeliveryAddresses };

// Closes the table, checks that the list holds exactly one dataset (a missing list holds
// none) and loads that dataset. A failed check raises
// "Echec de l'assertion (UnitFormMain, ligne <n>)", n naming the check, and leaves the
// table closed.
void loadSingleDataSet(TFDMemTable &table, std::shared_ptr<const payload::TFDJSONDataSets> list,
                       ExpectedDataSet expected);

} // namespace solbargo
