/*
 * Changes a copy in one pass, leaving the caller's text as it was.
 */
#include "directions/ReplaceChar.h"

namespace solbargo {

QString ReplaceChar(const QString &text, QChar from, QChar to)
{
    QString copy = text;
    for (QChar &unit : copy) {
        if (unit == from)
            unit = to;
    }
    return copy;
}

} // namespace solbargo
