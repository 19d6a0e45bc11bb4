#pragma once

#include "basket/OrderDocument.h"

#include <QDateTime>
#include <QString>

namespace solbargo {

// The purchase order as it goes to the server: recipient, subject and HTML document, and
// the order's own number.
struct OrderMail {
    QString recipient;
    QString subject;
    QString document;
    QString number;
};

// The order of an account at a moment: the document of `order` (its creation moment set
// from `now`), the subject naming the account, the moment and the order's number, and the
// recipient.
OrderMail makeOrderMail(OrderDocumentInput order, const QString &account, const QString &orderNumber,
                        const QString &fallbackRecipient, const QDateTime &now);

// Who receives the order: the customer's sales contact, or the fallback address when the
// record has none; of a list separated by ";" only the first address.
QString orderRecipient(const QString &salesContactEmail, const QString &fallbackRecipient);

// "Solbar-Commande <account> du <date> à <time>", then " — n° <order number>" when there is one.
QString orderSubject(const QString &account, const QString &date, const QString &time, const QString &orderNumber = {});

// Whether the sender address typed on the mail page may be sent: not empty, and holding
// "@" or "." (either will do).
bool senderAccepted(const QString &sender);

} // namespace solbargo
