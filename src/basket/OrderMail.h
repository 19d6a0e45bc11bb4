#pragma once

#include <QString>

namespace solbargo {

// Who receives the order: the customer's sales contact, or the fallback address when the
// record has none; of a list separated by ";" only the first address.
QString orderRecipient(const QString &salesContactEmail, const QString &fallbackRecipient);

// "Solbar-Commande <account> du <date> à <time>".
QString orderSubject(const QString &account, const QString &date, const QString &time);

// Whether the sender address typed on the mail page may be sent: not empty, and holding
// "@" or "." (either will do).
bool senderAccepted(const QString &sender);

} // namespace solbargo
