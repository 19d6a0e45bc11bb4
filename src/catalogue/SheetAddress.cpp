#include "catalogue/SheetAddress.h"

namespace solbargo {

QString technicalSheetAddress(const QString &folderUrl, const QString &reference)
{
    return folderUrl + reference + QLatin1String(".pdf");
}

} // namespace solbargo
