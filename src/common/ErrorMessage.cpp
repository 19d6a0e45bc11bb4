/*
 * Rethrows the stored exception to learn its type, and reads a standard exception's message as
 * UTF-8.
 */
#include "ErrorMessage.h"

#include <stdexcept>

namespace solbargo {

// `error` must hold an exception, since a null pointer cannot be rethrown.
QString errorMessage(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("Erreur inconnue");
    }
}

} // namespace solbargo
