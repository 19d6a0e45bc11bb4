#include "basket/OrderHistory.h"

#include "storage/LocalDatabase.h"

#include <QSqlQuery>

namespace solbargo {

namespace {

QString stateName(PastOrder::State state)
{
    return state == PastOrder::State::Sent ? QStringLiteral("sent") : QStringLiteral("maybe-sent");
}

PastOrder::State stateNamed(const QString &name)
{
    return name == u"sent" ? PastOrder::State::Sent : PastOrder::State::MaybeSent;
}

const QString Columns = QStringLiteral("id, number, sent_at, recipient, reference, address, total, state, basket");

PastOrder orderAt(const QSqlQuery &query)
{
    PastOrder order;
    order.id = query.value(0).toLongLong();
    order.number = query.value(1).toString();
    order.sentAt = QDateTime::fromString(query.value(2).toString(), Qt::ISODateWithMs);
    order.recipient = query.value(3).toString();
    order.reference = query.value(4).toString();
    order.address = query.value(5).toString();
    order.total = query.value(6).toDouble();
    order.state = stateNamed(query.value(7).toString());
    order.basket = query.value(8).toString();
    return order;
}

} // namespace

QString stateText(PastOrder::State state)
{
    return state == PastOrder::State::Sent ? QStringLiteral("envoyée") : QStringLiteral("peut-être envoyée");
}

void OrderHistory::record(const QString &account, const PastOrder &order)
{
    m_database.write([&] {
        QSqlQuery query(m_database.connection());
        execute(query, QStringLiteral("SELECT state FROM sent_order WHERE account = ? AND number = ?"),
                {account, storedText(order.number)});
        if (query.next() && query.value(0).toString() == stateName(PastOrder::State::Sent))
            throw StorageError("an order sent under this number is kept already; it is not replaced");
        execute(query,
                QStringLiteral("DELETE FROM sent_order_line WHERE order_id IN"
                               " (SELECT id FROM sent_order WHERE account = ? AND number = ?)"),
                {account, storedText(order.number)});
        execute(query, QStringLiteral("DELETE FROM sent_order WHERE account = ? AND number = ?"),
                {account, storedText(order.number)});
        execute(query,
                QStringLiteral("INSERT INTO sent_order (account, number, sent_at, recipient, reference, address, total,"
                               " state, document, basket) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                {account, storedText(order.number), order.sentAt.toString(Qt::ISODateWithMs),
                 storedText(order.recipient), storedText(order.reference), storedText(order.address), order.total,
                 stateName(order.state), storedText(order.document), storedText(order.basket)});
        const QVariant id = query.lastInsertId();
        int position = 0;
        for (const BasketLine &line : order.lines) {
            execute(query,
                    QStringLiteral("INSERT INTO sent_order_line (order_id, position, reference, designation,"
                                   " unit_price, quantity) VALUES (?, ?, ?, ?, ?, ?)"),
                    {id, position++, storedText(line.reference), storedText(line.designation), line.unitPrice,
                     line.quantity});
        }
    });
}

std::vector<PastOrder> OrderHistory::list(const QString &account) const
{
    std::vector<PastOrder> orders;
    QSqlQuery query(m_database.connection());
    query.setForwardOnly(true);
    execute(query,
            QStringLiteral("SELECT %1 FROM sent_order WHERE account = ? ORDER BY sent_at DESC, id DESC").arg(Columns),
            {account});
    while (query.next())
        orders.push_back(orderAt(query));
    return orders;
}

PastOrder OrderHistory::find(const QString &account, qint64 id) const
{
    QSqlQuery query(m_database.connection());
    execute(query, QStringLiteral("SELECT %1, document FROM sent_order WHERE account = ? AND id = ?").arg(Columns),
            {account, id});
    if (!query.next())
        return {};
    PastOrder order = orderAt(query);
    order.document = query.value(9).toString();
    execute(query,
            QStringLiteral("SELECT reference, designation, unit_price, quantity FROM sent_order_line"
                           " WHERE order_id = ? ORDER BY position"),
            {id});
    while (query.next()) {
        order.lines.push_back({.reference = query.value(0).toString(),
                               .designation = query.value(1).toString(),
                               .unitPrice = query.value(2).toDouble(),
                               .quantity = query.value(3).toInt()});
    }
    return order;
}

} // namespace solbargo
