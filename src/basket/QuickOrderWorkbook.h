#pragma once

#include "basket/QuickOrderRows.h"

#include <QByteArray>
#include <QString>

namespace solbargo {

// The rows of an XLSX workbook's first sheet, each cell as the workbook holds its value: the
// text of a text cell, the digits of a number ("12", "2.5"), the value a formula gave when the
// workbook was saved. A merged area's value is in its first cell only. The archive is read
// with libzip and its XML with Qt's stream reader; what the archive says its parts inflate to
// is bounded before they are read.
QuickOrderSource rowsOfWorkbook(const QByteArray &bytes);

// The rows of a file the buyer chose: a workbook when it is a ZIP archive, else a CSV file.
// Reads at most MaximumQuickOrderFileBytes; runs off the window's thread.
QuickOrderSource rowsOfFile(const QString &path);

} // namespace solbargo
