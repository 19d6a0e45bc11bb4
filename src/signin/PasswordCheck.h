#pragma once

#include <QString>

namespace solbargo {

// Whether a typed password is the one the server holds for the account. The letters a to z
// count the same in either case; any other difference, in an accented letter too, refuses.
// The time taken does not depend on where the first difference lies.
bool passwordAccepted(const QString &stored, const QString &typed);

} // namespace solbargo
