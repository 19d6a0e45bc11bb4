#include "basket/BasketStore.h"

#include "storage/LocalDatabase.h"

#include <QSqlQuery>

namespace solbargo {

namespace {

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
    QSqlQuery query(m_database.connection());
    execute(query,
            QStringLiteral("SELECT reference, designation, stock_text, stock, unit_price, quantity, category"
                           " FROM basket_line WHERE account = ? ORDER BY position"),
            {account});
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
            QStringLiteral("SELECT reference, address, order_sequence, order_number, maybe_sent_at, sender"
                           " FROM basket_order WHERE account = ?"),
            {account});
    if (query.next()) {
        basket.orderReference = query.value(0).toString();
        basket.deliveryAddressText = query.value(1).toString();
        basket.orderSequence = query.value(2).toInt();
        basket.orderNumber = query.value(3).toString();
        basket.maybeSentAt = QDateTime::fromString(query.value(4).toString(), Qt::ISODateWithMs);
        basket.sender = query.value(5).toString();
    }
    return basket;
}

void BasketStore::save(const QString &account, const Basket::Saved &basket)
{
    m_database.write([&] {
        QSqlQuery query(m_database.connection());
        execute(query, QStringLiteral("DELETE FROM basket_line WHERE account = ?"), {account});
        int position = 0;
        for (const BasketLine &line : basket.lines) {
            execute(query,
                    QStringLiteral("INSERT INTO basket_line (account, position, reference, designation, stock_text,"
                                   " stock, unit_price, quantity, category) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                    {account, position++, storedText(line.reference), storedText(line.designation),
                     storedText(line.stockText), line.stock ? QVariant(*line.stock) : QVariant(), line.unitPrice,
                     line.quantity, line.category ? QVariant(int(*line.category)) : QVariant()});
        }
        execute(query,
                QStringLiteral("INSERT OR REPLACE INTO basket_order (account, reference, address, order_sequence,"
                               " order_number, maybe_sent_at, sender) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                {account, storedText(basket.orderReference), storedText(basket.deliveryAddressText),
                 basket.orderSequence, storedText(basket.orderNumber),
                 storedText(basket.maybeSentAt.toString(Qt::ISODateWithMs)), storedText(basket.sender)});
    });
}

int BasketStore::takeOrderSequence(const QString &account, int atLeast)
{
    int sequence = 0;
    m_database.write([&] {
        QSqlQuery query(m_database.connection());
        // One statement: two windows on one profile never get the same number.
        execute(query,
                QStringLiteral("INSERT INTO order_sequence (account, last) VALUES (?, ? + 1) ON CONFLICT (account)"
                               " DO UPDATE SET last = max(last + 1, excluded.last) RETURNING last"),
                {account, atLeast});
        if (!query.next())
            throw StorageError("no order number was given");
        sequence = query.value(0).toInt();
    });
    return sequence;
}

} // namespace solbargo
