#pragma once

#include <QString>

namespace solbargo {

// What a search looks for: the typed text without surrounding blanks, in small letters.
// An empty key finds everything.
QString searchKey(QStringView typed);

// Whether the text, put in small letters the same way, contains the key. Accents are not
// folded: an accented letter matches only itself, in either case.
bool containsSearchKey(QStringView text, QStringView key);

} // namespace solbargo
