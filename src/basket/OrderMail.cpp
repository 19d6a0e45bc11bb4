#include "OrderMail.h"

namespace solbargo {

QString orderRecipient(const QString &salesContactEmail, const QString &fallbackRecipient)
{
    const QString recipient = salesContactEmail.isEmpty() ? fallbackRecipient : salesContactEmail;
    return recipient.section(u';', 0, 0);
}

QString orderSubject(const QString &account, const QString &date, const QString &time)
{
    return QStringLiteral("Solbar-Commande ") + account + QStringLiteral(" du ") + date + QStringLiteral(" à ") + time;
}

bool senderAccepted(const QString &sender)
{
    return !sender.isEmpty() && (sender.contains(u'@') || sender.contains(u'.'));
}

} // namespace solbargo
