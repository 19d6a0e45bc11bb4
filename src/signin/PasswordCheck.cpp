/*
 * Compares upper-cased copies of both passwords and holds the result, so that the copies are wiped
 * before it returns.
 */
#include "signin/PasswordCheck.h"

#include "common/AsciiText.h"

namespace solbargo {

bool passwordAccepted(const QString &stored, const QString &typed)
{
    QString storedUpper = asciiUpperCase(stored);
    QString typedUpper = asciiUpperCase(typed);
    const bool accepted = constantTimeEquals(storedUpper, typedUpper);
    wipeText(storedUpper);
    wipeText(typedUpper);
    return accepted;
}

} // namespace solbargo
