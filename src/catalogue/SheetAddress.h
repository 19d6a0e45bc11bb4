#pragma once

#include <QString>

namespace solbargo {

// The address of an article's technical sheet: the folder's address, the reference and
// ".pdf". The folder's address goes as it is; the reference is one name in that folder, so
// whatever in it could lead elsewhere ("/", "\", "?", "#", "%", spaces and other bytes an
// address cannot hold) is percent-encoded; letters beyond ASCII stay. An ordinary reference
// is unchanged.
QString technicalSheetAddress(const QString &folderUrl, const QString &reference);

} // namespace solbargo
