/*
 * Turns a captured exception into what the user reads and, apart from it, the technical detail.
 * Both public functions rethrow the exception to recover its type: describeFailure() picks a
 * sentence by type and, for transport errors, by kind, while isUnreachable() sorts the same
 * transport kinds into two groups.
 */
#include "server/wire/Failure.h"

#include "server/payload/PayloadError.h"
#include "server/wire/RestErrors.h"

#include <QCoreApplication>

namespace solbargo {

namespace {

QString transportText(TransportError::Kind kind)
{
    // Without a default label, a compiler can warn when a new kind has no case here. Other leaves
    // the switch for the general sentence below it.
    switch (kind) {
    case TransportError::Kind::Refused:
        return QCoreApplication::translate("solbargo::Failure",
                                           "Le serveur ne répond pas. Vérifiez votre connexion puis réessayez.");
    case TransportError::Kind::NameNotFound:
        return QCoreApplication::translate("solbargo::Failure",
                                           "Le serveur est introuvable. Vérifiez votre connexion puis réessayez.");
    case TransportError::Kind::Timeout:
        return QCoreApplication::translate("solbargo::Failure",
                                           "Le serveur met trop de temps à répondre. Réessayez dans un instant.");
    case TransportError::Kind::Interrupted:
        return QCoreApplication::translate("solbargo::Failure", "La liaison avec le serveur a été coupée. Réessayez.");
    case TransportError::Kind::TooLarge:
        return QCoreApplication::translate(
            "solbargo::Failure", "La réponse du serveur est trop volumineuse. Si cela se reproduit, prévenez votre "
                                 "commercial.");
    case TransportError::Kind::Tls:
        return QCoreApplication::translate("solbargo::Failure",
                                           "La connexion sécurisée au serveur a échoué. Prévenez votre commercial.");
    case TransportError::Kind::Other: break;
    }
    return QCoreApplication::translate("solbargo::Failure", "La communication avec le serveur a échoué. Réessayez.");
}

QString unreadableText()
{
    return QCoreApplication::translate("solbargo::Failure", "Le serveur a envoyé une réponse illisible. Réessayez ; si "
                                                            "cela se reproduit, prévenez votre commercial.");
}

} // namespace

Failure describeFailure(std::exception_ptr error)
{
    // The pointer must hold an exception, since rethrowing a null one is undefined. Handlers are
    // tried in order, so the specific types have to stand before std::exception, which would
    // otherwise take those derived from it and show their technical message as the main text.
    try {
        std::rethrow_exception(error);
    } catch (const TransportError &e) {
        return {transportText(e.kind), QString::fromUtf8(e.what())};
    } catch (const ReplyFormatError &e) {
        // One made with a sentence for people keeps the decoder's words in its detail.
        if (!e.detail.isEmpty())
            return {QString::fromUtf8(e.what()), e.detail};
        return {unreadableText(), QString::fromUtf8(e.what())};
    } catch (const payload::PayloadError &e) {
        return {unreadableText(), QString::fromUtf8(e.what())};
    } catch (const std::exception &e) {
        // Another standard exception, such as EDatabaseError, supplies the user's sentence itself,
        // so there is nothing to add as details.
        return {QString::fromUtf8(e.what()), {}};
    } catch (...) {
        return {QCoreApplication::translate("solbargo::Failure", "Erreur inconnue"), {}};
    }
}

bool isUnreachable(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const TransportError &e) {
        // TooLarge and Tls are left out because the server was reached in both cases. Other counts
        // as unreachable, and that includes a libcurl that could not be loaded.
        return e.kind != TransportError::Kind::TooLarge && e.kind != TransportError::Kind::Tls;
    } catch (...) {
        return false;
    }
}

} // namespace solbargo
