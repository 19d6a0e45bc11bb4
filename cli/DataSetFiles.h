#pragma once

#include <QStringList>

namespace solbargo::cli {

// `decode [--csv] [--codepage NAME] FILE`: prints the datasets a file holds as JSON or CSV.
int decodeCommand(QStringList args);
// `encode [--envelope] [--codepage NAME] FILE.json`: writes the binary stream (or a reply
// body carrying the list) on standard output.
int encodeCommand(QStringList args);

} // namespace solbargo::cli
