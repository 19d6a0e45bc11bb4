#pragma once

#include <QChar>
#include <QString>

namespace solbargo {

// A copy of the text with every UTF-16 unit equal to `from` replaced by `to`; the length
// never changes.
QString ReplaceChar(const QString &text, QChar from, QChar to);

} // namespace solbargo
