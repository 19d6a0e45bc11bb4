/*
 * Keeps the baskets of each account in the local database and turns rows into Basket::Saved and
 * back. current_basket says which basket of an account load and save work on, so create, choose
 * and remove have to keep it in step with account_basket. insert and writeLines run inside the
 * write begun by their caller, which makes a basket's row, its lines and the current choice change
 * together. Order numbers are counted apart, per account, by takeOrderSequence.
 */
#include "basket/BasketStore.h"

#include "storage/LocalDatabase.h"

#include <QSqlQuery>

namespace solbargo {

namespace {

// The stored number is compared with the known categories instead of being cast, so one that
// matches none reads as no category; ArticleCheck then looks for that line in all the lists.
std::optional<Category> storedCategory(const QVariant &value)
{
    if (value.isNull())
        return std::nullopt;
    const int index = value.toInt();
    for (Category category : AllCategories) {
        if (int(category) == index)
            return category;
    }
    return std::nullopt;
}

} // namespace

Basket::Saved BasketStore::load(const QString &account)
{
    Basket::Saved basket;
    // An account without a current basket gets the default values of Saved, its name included, and
    // nothing is written until save.
    const qint64 id = currentId(account);
    if (id == 0)
        return basket;
    QSqlQuery query(m_database.connection());
    // The values are read by column number below, so the order of the columns here and the indexes
    // there must change together.
    execute(query,
            QStringLiteral("SELECT reference, designation, stock_text, stock, unit_price, quantity, category"
                           " FROM account_basket_line WHERE basket = ? ORDER BY position"),
            {id});
    while (query.next()) {
        basket.lines.push_back({
            .reference = query.value(0).toString(),
            .designation = query.value(1).toString(),
            .stockText = query.value(2).toString(),
            .stock = query.isNull(3) ? std::nullopt : std::optional(query.value(3).toDouble()),
            .unitPrice = query.value(4).toDouble(),
            .quantity = query.value(5).toInt(),
            .category = storedCategory(query.value(6)),
        });
    }
    execute(query,
            QStringLiteral("SELECT reference, address, order_sequence, order_number, maybe_sent_at, sender, name"
                           " FROM account_basket WHERE id = ?"),
            {id});
    if (query.next()) {
        basket.orderReference = query.value(0).toString();
        basket.deliveryAddressText = query.value(1).toString();
        basket.orderSequence = query.value(2).toInt();
        basket.orderNumber = query.value(3).toString();
        // A text that is no date gives an invalid QDateTime, which Checkout reads as no doubtful
        // send.
        basket.maybeSentAt = QDateTime::fromString(query.value(4).toString(), Qt::ISODateWithMs);
        basket.sender = query.value(5).toString();
        basket.name = query.value(6).toString();
    }
    return basket;
}

std::vector<BasketStore::Entry> BasketStore::list(const QString &account)
{
    std::vector<Entry> baskets;
    QSqlQuery query(m_database.connection());
    // For an account without a row in current_basket the comparison yields NULL, which toBool
    // reads as false, so no entry is marked current.
    execute(query,
            QStringLiteral("SELECT b.id, b.name, (SELECT count(*) FROM account_basket_line WHERE basket = b.id),"
                           " b.id = (SELECT basket FROM current_basket WHERE account = b.account)"
                           " FROM account_basket b WHERE b.account = ? ORDER BY b.id"),
            {account});
    while (query.next()) {
        baskets.push_back({.id = query.value(0).toLongLong(),
                           .name = query.value(1).toString(),
                           .lineCount = query.value(2).toInt(),
                           .current = query.value(3).toBool()});
    }
    return baskets;
}

void BasketStore::save(const QString &account, const Basket::Saved &basket)
{
    m_database.write([&] {
        const qint64 id = currentId(account);
        // The first save of an account has no row to update, so it makes the basket and its
        // current_basket row.
        if (id == 0)
            return insert(account, basket);
        QSqlQuery query(m_database.connection());
        execute(query,
                QStringLiteral("UPDATE account_basket SET name = ?, reference = ?, address = ?, order_sequence = ?,"
                               " order_number = ?, maybe_sent_at = ?, sender = ? WHERE id = ?"),
                {storedText(basket.name), storedText(basket.orderReference), storedText(basket.deliveryAddressText),
                 basket.orderSequence, storedText(basket.orderNumber),
                 storedText(basket.maybeSentAt.toString(Qt::ISODateWithMs)), storedText(basket.sender), id});
        writeLines(id, basket.lines);
    });
}

void BasketStore::create(const QString &account, const Basket::Saved &basket)
{
    m_database.write([&] { insert(account, basket); });
}

void BasketStore::insert(const QString &account, const Basket::Saved &basket)
{
    QSqlQuery query(m_database.connection());
    execute(query,
            QStringLiteral("INSERT INTO account_basket (account, name, reference, address, order_sequence,"
                           " order_number, maybe_sent_at, sender) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
            {account, storedText(basket.name), storedText(basket.orderReference),
             storedText(basket.deliveryAddressText), basket.orderSequence, storedText(basket.orderNumber),
             storedText(basket.maybeSentAt.toString(Qt::ISODateWithMs)), storedText(basket.sender)});
    // Read before writeLines runs: SQLite keeps the last row id per connection, so the inserts of
    // the lines could replace the basket's.
    const qint64 id = query.lastInsertId().toLongLong();
    writeLines(id, basket.lines);
    execute(query, QStringLiteral("INSERT OR REPLACE INTO current_basket (account, basket) VALUES (?, ?)"),
            {account, id});
}

bool BasketStore::choose(const QString &account, qint64 id)
{
    bool found = false;
    m_database.write([&] {
        QSqlQuery query(m_database.connection());
        // The account is part of the condition, so an id belonging to another account is not found
        // and the current choice stays as it was.
        execute(query, QStringLiteral("SELECT 1 FROM account_basket WHERE id = ? AND account = ?"), {id, account});
        found = query.next();
        if (found)
            execute(query, QStringLiteral("INSERT OR REPLACE INTO current_basket (account, basket) VALUES (?, ?)"),
                    {account, id});
    });
    return found;
}

void BasketStore::remove(const QString &account, qint64 id)
{
    m_database.write([&] {
        QSqlQuery query(m_database.connection());
        execute(query, QStringLiteral("DELETE FROM account_basket WHERE id = ? AND account = ?"), {id, account});
        // No row deleted means the account has no such basket. Stopping here matters, since the
        // next statement deletes lines by basket id alone and would empty another account's
        // basket.
        if (query.numRowsAffected() == 0)
            return;
        execute(query, QStringLiteral("DELETE FROM account_basket_line WHERE basket = ?"), {id});
        if (currentId(account) != id)
            return;
        execute(query, QStringLiteral("DELETE FROM current_basket WHERE account = ?"), {account});
        // With baskets 4, 7 and 9, removing the current 4 makes 7 current. GROUP BY matters when
        // none is left: the query then gives no row, where min alone would give one holding NULL,
        // and currentId goes back to 0.
        execute(query,
                QStringLiteral("INSERT INTO current_basket (account, basket)"
                               " SELECT account, min(id) FROM account_basket WHERE account = ? GROUP BY account"),
                {account});
    });
}

qint64 BasketStore::currentId(const QString &account)
{
    QSqlQuery query(m_database.connection());
    execute(query, QStringLiteral("SELECT basket FROM current_basket WHERE account = ?"), {account});
    return query.next() ? query.value(0).toLongLong() : 0;
}

void BasketStore::writeLines(qint64 id, const std::vector<BasketLine> &lines)
{
    QSqlQuery query(m_database.connection());
    // The lines are replaced as a whole, so removed ones need no tracking; position restarts at 0
    // and gives load the order of the vector back.
    execute(query, QStringLiteral("DELETE FROM account_basket_line WHERE basket = ?"), {id});
    int position = 0;
    for (const BasketLine &line : lines) {
        // A missing stock or category is bound as a null QVariant and so stored as NULL, which
        // load turns back into an empty optional.
        execute(query,
                QStringLiteral("INSERT INTO account_basket_line (basket, position, reference, designation, stock_text,"
                               " stock, unit_price, quantity, category) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                {id, position++, storedText(line.reference), storedText(line.designation), storedText(line.stockText),
                 line.stock ? QVariant(*line.stock) : QVariant(), line.unitPrice, line.quantity,
                 line.category ? QVariant(int(*line.category)) : QVariant()});
    }
}

int BasketStore::takeOrderSequence(const QString &account, int atLeast)
{
    int sequence = 0;
    m_database.write([&] {
        // A first order with atLeast 4 inserts 5. With last at 9 and atLeast 4, max(10, 5) gives
        // 10; with last at 3 and atLeast 7, max(4, 8) gives 8, so a count that lags behind the
        // basket's catches up.
        QSqlQuery query(m_database.connection());
        // One statement: two windows on one profile never get the same number.
        execute(query,
                QStringLiteral("INSERT INTO order_sequence (account, last) VALUES (?, ? + 1) ON CONFLICT (account)"
                               " DO UPDATE SET last = max(last + 1, excluded.last) RETURNING last"),
                {account, atLeast});
        // Both the insert and the update return a row; without one, throwing keeps the initial 0
        // from being handed out as an order number.
        if (!query.next())
            throw StorageError("no order number was given");
        sequence = query.value(0).toInt();
    });
    return sequence;
}

} // namespace solbargo
