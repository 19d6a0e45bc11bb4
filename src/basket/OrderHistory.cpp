/*
 * Keeps an account's orders in two tables, sent_order and sent_order_line, and reads them back as
 * PastOrder and BoughtArticle values. The writing methods run their statements inside
 * m_database.write; the reading ones query the connection directly. The state column drives an
 * order's life: move, forgetWaiting and settleInterrupted name the expected state in their WHERE
 * clause, so an order that has left it is not touched. Lines carry no account of their own and are
 * reached through an order of the account.
 */
#include "basket/OrderHistory.h"

#include "storage/LocalDatabase.h"

#include <QSet>
#include <QSqlQuery>

namespace solbargo {

namespace {

// Written to the state column and indexed by the enum's value, from Sent at 0 to Sending at 3.
// Reordering one side without the other, or rewording a name, would misread the rows already kept.
const char *const StateNames[] = {"sent", "maybe-sent", "waiting", "sending"};

QString stateName(PastOrder::State state)
{
    return QString::fromLatin1(StateNames[int(state)]);
}

PastOrder::State stateNamed(const QString &name)
{
    for (int state = 0; state < int(std::size(StateNames)); ++state) {
        if (name == QLatin1String(StateNames[state]))
            return PastOrder::State(state);
    }
    // A name not in the table is read as MaybeSent, the state that claims neither that the order
    // went nor that it did not.
    return PastOrder::State::MaybeSent;
}

// orderAt reads these by position, 0 to 8; find and waiting append document, sender and subject as
// 9 to 11, so a column added here shifts the positions in all three.
const QString Columns = QStringLiteral("id, number, sent_at, recipient, reference, address, total, state, basket");

PastOrder orderAt(const QSqlQuery &query)
{
    PastOrder order;
    order.id = query.value(0).toLongLong();
    order.number = query.value(1).toString();
    // The format must match the one record and move write with, milliseconds included.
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
    switch (state) {
    // In French, as the order document shows them; marked for the window, which translates
    // them in this context (shownState).
    case PastOrder::State::Sent: return QString::fromUtf8(QT_TRANSLATE_NOOP("solbargo::PastOrder", "envoyée"));
    case PastOrder::State::MaybeSent:
        return QString::fromUtf8(QT_TRANSLATE_NOOP("solbargo::PastOrder", "peut-être envoyée"));
    case PastOrder::State::Waiting:
        return QString::fromUtf8(QT_TRANSLATE_NOOP("solbargo::PastOrder", "en attente d'envoi"));
    case PastOrder::State::Sending:
        return QString::fromUtf8(QT_TRANSLATE_NOOP("solbargo::PastOrder", "en cours d'envoi"));
    }
    // Each of the four states has returned by now; a value outside the enum would be undefined
    // behaviour here, so a new state needs its own case.
    Q_UNREACHABLE();
}

void OrderHistory::record(const QString &account, const PastOrder &order)
{
    m_database.write([&] {
        QSqlQuery query(m_database.connection());
        // A Waiting or Sending order holds its number just as a Sent one does. The exception
        // leaves before the deletions, so the kept order and its lines stay whole.
        execute(query, QStringLiteral("SELECT state FROM sent_order WHERE account = ? AND number = ?"),
                {account, storedText(order.number)});
        // Only an order that may have been sent is replaced by a new try of the same number.
        if (query.next() && query.value(0).toString() != stateName(PastOrder::State::MaybeSent))
            throw StorageError("an order under this number is kept already; it is not replaced");
        // The lines go first: the subquery finds them through the order's row, which the next
        // statement deletes. For a new number both deletions match nothing.
        execute(query,
                QStringLiteral("DELETE FROM sent_order_line WHERE order_id IN"
                               " (SELECT id FROM sent_order WHERE account = ? AND number = ?)"),
                {account, storedText(order.number)});
        execute(query, QStringLiteral("DELETE FROM sent_order WHERE account = ? AND number = ?"),
                {account, storedText(order.number)});
        execute(
            query,
            QStringLiteral("INSERT INTO sent_order (account, number, sent_at, recipient, reference, address, total,"
                           " state, document, basket, sender, subject) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {account, storedText(order.number), order.sentAt.toString(Qt::ISODateWithMs), storedText(order.recipient),
             storedText(order.reference), storedText(order.address), order.total, stateName(order.state),
             storedText(order.document), storedText(order.basket), storedText(order.sender),
             storedText(order.subject)});
        // Read before the loop, because the next statement run on this query replaces the last
        // insert id. order.id is not used: a replacement takes the id the database gives it.
        const QVariant id = query.lastInsertId();
        int position = 0;
        for (const BasketLine &line : order.lines) {
            // Positions count from 0 in the sequence of order.lines, which find restores with its
            // ORDER BY position.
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
    // sent_at is written as ISO text, year first, so sorting it as text follows time among values
    // of one time zone. Equal times are settled by the higher id.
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
    execute(query,
            QStringLiteral("SELECT %1, document, sender, subject FROM sent_order WHERE account = ? AND id = ?")
                .arg(Columns),
            {account, id});
    if (!query.next())
        return {};
    PastOrder order = orderAt(query);
    order.document = query.value(9).toString();
    order.sender = query.value(10).toString();
    order.subject = query.value(11).toString();
    // Running the query again drops the order's row, so its fields are copied out before this.
    // order_id alone is enough here, as the first statement has already matched the account.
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

std::vector<BoughtArticle> OrderHistory::boughtBefore(const QString &account) const
{
    std::vector<BoughtArticle> articles;
    QSet<QString> seen;
    QSqlQuery query(m_database.connection());
    query.setForwardOnly(true);
    execute(query,
            QStringLiteral("SELECT l.reference, l.designation, l.quantity, l.unit_price, o.sent_at"
                           " FROM sent_order o JOIN sent_order_line l ON l.order_id = o.id WHERE o.account = ?"
                           " ORDER BY o.sent_at DESC, o.id DESC, l.position"),
            {account});
    // Rows come newest order first, so the first row met for a reference is its latest purchase
    // and the others are skipped. An article ordered with quantity 5 in March and 2 in May is
    // given once, with quantity 2 and the May date. States are not filtered, so a waiting order
    // counts too.
    while (query.next()) {
        QString reference = query.value(0).toString();
        if (seen.contains(reference))
            continue;
        // Must come before the move below, after which reference no longer holds a known text.
        seen.insert(reference);
        articles.push_back({.reference = std::move(reference),
                            .designation = query.value(1).toString(),
                            .quantity = query.value(2).toInt(),
                            .unitPrice = query.value(3).toDouble(),
                            .orderedAt = QDateTime::fromString(query.value(4).toString(), Qt::ISODateWithMs)});
    }
    return articles;
}

std::vector<PastOrder> OrderHistory::waiting(const QString &account) const
{
    std::vector<PastOrder> orders;
    QSqlQuery query(m_database.connection());
    // Sorted by sent_at, which move rewrites: an order put back to Waiting takes its place by its
    // new time, not by the time it was first recorded.
    execute(query,
            QStringLiteral("SELECT %1, document, sender, subject FROM sent_order WHERE account = ? AND state = ?"
                           " ORDER BY sent_at, id")
                .arg(Columns),
            {account, stateName(PastOrder::State::Waiting)});
    while (query.next()) {
        PastOrder order = orderAt(query);
        order.document = query.value(9).toString();
        order.sender = query.value(10).toString();
        order.subject = query.value(11).toString();
        orders.push_back(std::move(order));
    }
    return orders;
}

int OrderHistory::waitingCount(const QString &account) const
{
    QSqlQuery query(m_database.connection());
    execute(query, QStringLiteral("SELECT count(*) FROM sent_order WHERE account = ? AND state = ?"),
            {account, stateName(PastOrder::State::Waiting)});
    return query.next() ? query.value(0).toInt() : 0;
}

bool OrderHistory::move(const QString &account, qint64 id, PastOrder::State from, PastOrder::State to,
                        const QDateTime &at)
{
    bool moved = false;
    m_database.write([&] {
        QSqlQuery query(m_database.connection());
        // The old state in the WHERE clause makes the test and the change one statement. If two
        // callers move the same order from Waiting to Sending, the second matches no row and gets
        // false. The former sent_at is overwritten and not kept.
        execute(
            query,
            QStringLiteral("UPDATE sent_order SET state = ?, sent_at = ? WHERE account = ? AND id = ? AND state = ?"),
            {stateName(to), at.toString(Qt::ISODateWithMs), account, id, stateName(from)});
        moved = query.numRowsAffected() == 1;
    });
    return moved;
}

bool OrderHistory::forgetWaiting(const QString &account, qint64 id)
{
    bool forgotten = false;
    m_database.write([&] {
        QSqlQuery query(m_database.connection());
        execute(query, QStringLiteral("DELETE FROM sent_order WHERE account = ? AND id = ? AND state = ?"),
                {account, id, stateName(PastOrder::State::Waiting)});
        forgotten = query.numRowsAffected() == 1;
        // The lines go only once the order itself has matched as Waiting; otherwise an order being
        // sent or already sent would lose its lines.
        if (forgotten)
            execute(query, QStringLiteral("DELETE FROM sent_order_line WHERE order_id = ?"), {id});
    });
    return forgotten;
}

QStringList OrderHistory::settleInterrupted(const QString &account)
{
    QStringList numbers;
    m_database.write([&] {
        QSqlQuery query(m_database.connection());
        // The numbers are read before the update, since afterwards these orders look like any
        // older MaybeSent one. Call this with no send under way for the account: a live Sending
        // order cannot be told from one left by a crash.
        execute(query, QStringLiteral("SELECT number FROM sent_order WHERE account = ? AND state = ? ORDER BY id"),
                {account, stateName(PastOrder::State::Sending)});
        while (query.next())
            numbers << query.value(0).toString();
        execute(query, QStringLiteral("UPDATE sent_order SET state = ? WHERE account = ? AND state = ?"),
                {stateName(PastOrder::State::MaybeSent), account, stateName(PastOrder::State::Sending)});
    });
    return numbers;
}

} // namespace solbargo
