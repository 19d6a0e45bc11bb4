#pragma once

#include "TFDMemTable.h"

#include <stdexcept>

namespace solbargo {

// A failed consistency check, with the source name and line the message has always given.
class EAssertionFailed : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Closes the table, checks that the list holds exactly one dataset (a missing list holds
// none) and loads that dataset. A failed check raises
// "Echec de l'assertion (UnitFormMain, ligne <checkLine>)" and leaves the table closed.
void loadSingleDataSet(TFDMemTable &table, std::shared_ptr<const payload::TFDJSONDataSets> list, int checkLine);

// The three loaders of the main window's tables.
inline void LoadClientTable(TFDMemTable &t, std::shared_ptr<const payload::TFDJSONDataSets> l) { loadSingleDataSet(t, std::move(l), 300); }
inline void LoadArticleTable(TFDMemTable &t, std::shared_ptr<const payload::TFDJSONDataSets> l) { loadSingleDataSet(t, std::move(l), 449); }
inline void LoadAddressTable(TFDMemTable &t, std::shared_ptr<const payload::TFDJSONDataSets> l) { loadSingleDataSet(t, std::move(l), 1328); }

} // namespace solbargo
