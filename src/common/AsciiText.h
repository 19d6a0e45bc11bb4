#pragma once

#include <QString>

namespace solbargo {

// A copy with the letters a to z made capital; every other character, accented letters
// included, is left as it is.
QString asciiUpperCase(QStringView text);

// Whether two texts are equal, taking the same time wherever the first difference lies
// (the time depends only on the lengths), so that a comparison of secrets does not tell
// how much of a guess was right.
bool constantTimeEquals(QStringView a, QStringView b);

// Overwrites the characters of a text this code alone holds, then empties it. A text whose
// characters are shared with another holder is only emptied: its characters belong to
// that holder.
void wipeText(QString &text);

} // namespace solbargo
