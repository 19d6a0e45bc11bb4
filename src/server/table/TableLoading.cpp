#include "TableLoading.h"

#include <QString>

namespace solbargo {

void loadSingleDataSet(TFDMemTable &table, std::shared_ptr<const payload::TFDJSONDataSets> list, int checkLine)
{
    table.Close();
    if (!list || list->count() != 1)
        throw EAssertionFailed(QStringLiteral("%1 (%2, ligne %3)")
                                   .arg(QStringLiteral("Echec de l'assertion"), QStringLiteral("UnitFormMain"))
                                   .arg(checkLine)
                                   .toStdString());
    table.Load(std::move(list), 0);
}

} // namespace solbargo
