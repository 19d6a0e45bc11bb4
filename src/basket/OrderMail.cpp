/*
 * Puts together what is mailed for an order: makeOrderMail takes the recipient and subject from
 * the helpers here and the HTML from orderDocument. senderAccepted stands apart, as an OrderMail
 * carries no sender.
 */
#include "basket/OrderMail.h"

#include "basket/OrderMoment.h"

namespace solbargo {

QString orderRecipient(const QString &salesContactEmail, const QString &fallbackRecipient)
{
    const QString recipient = salesContactEmail.isEmpty() ? fallbackRecipient : salesContactEmail;
    // A text without ";" comes back whole and "first;second" gives "first"; the fallback is cut
    // the same way.
    return recipient.section(u';', 0, 0);
}

QString orderSubject(const QString &account, const QString &date, const QString &time, const QString &orderNumber)
{
    QString subject =
        QStringLiteral("Solbar-Commande ") + account + QStringLiteral(" du ") + date + QStringLiteral(" à ") + time;
    if (!orderNumber.isEmpty())
        subject += QStringLiteral(" — n° ") + orderNumber;
    return subject;
}

bool senderAccepted(const QString &sender)
{
    return !sender.isEmpty() && (sender.contains(u'@') || sender.contains(u'.'));
}

OrderMail makeOrderMail(OrderDocumentInput order, const QString &account, const QString &orderNumber,
                        const QString &fallbackRecipient, const QDateTime &now)
{
    // Worked out once, so that the document and the subject state the same date and time. order is
    // a copy, so the caller's creation fields stay as they were.
    const OrderMoment moment = orderMoment(now);
    order.createdDate = moment.date;
    order.createdTime = moment.time;
    return {
        .recipient = orderRecipient(order.customer.salesContactEmail, fallbackRecipient),
        .subject = orderSubject(account, moment.date, moment.time, orderNumber),
        .document = orderDocument(order),
        .number = orderNumber,
    };
}

} // namespace solbargo
