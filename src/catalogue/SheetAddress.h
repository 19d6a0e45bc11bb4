#pragma once

#include <QString>

namespace solbargo {

// The address of an article's technical sheet: the folder's address, the reference and
// ".pdf", joined as they are; nothing is escaped.
QString technicalSheetAddress(const QString &folderUrl, const QString &reference);

} // namespace solbargo
