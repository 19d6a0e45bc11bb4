/*
 * Makes sure a table is filled from a list of exactly one dataset: the table is emptied first, the
 * count is checked, and a list that passes is handed over at position 0.
 */
#include "server/table/TableLoading.h"

#include <QString>

namespace solbargo {

namespace {

// The line each check's message names, as users and support have always read it.
int checkLine(ExpectedDataSet expected)
{
    switch (expected) {
    case ExpectedDataSet::CustomerRecord: return 300;
    case ExpectedDataSet::Articles: return 449;
    case ExpectedDataSet::DeliveryAddresses: return 1328;
    }
    // Reached only by a value outside the enumeration, as each named check returns above.
    return 0;
}

} // namespace

void loadSingleDataSet(TFDMemTable &table, std::shared_ptr<const payload::TFDJSONDataSets> list,
                       ExpectedDataSet expected)
{
    table.Close();
    if (!list || list->count() != 1)
        throw EAssertionFailed(QStringLiteral("%1 (%2, ligne %3)")
                                   .arg(QStringLiteral("Echec de l'assertion"), QStringLiteral("UnitFormMain"))
                                   .arg(checkLine(expected))
                                   .toStdString());
    table.Load(std::move(list), 0);
}

} // namespace solbargo
