#pragma once

#include "basket/BasketLine.h"
#include "catalogue/Article.h"

#include <QDateTime>
#include <QHash>
#include <QObject>

#include <vector>

namespace solbargo {

// "Panier": the name of an account's first basket, and of the guest's only one.
QString defaultBasketName();

// The basket and the order being prepared from it: its lines, the customer's order
// reference, the chosen delivery address, and the order's number. It knows no widget; the
// pages show it and follow its signals, and it is saved at each change.
class Basket final : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    const std::vector<BasketLine> &lines() const { return m_lines; }
    int count() const { return int(m_lines.size()); }
    bool isEmpty() const { return m_lines.empty(); }
    // Throws std::out_of_range for an index that is not a line.
    const BasketLine &line(int index) const;

    // An article already in the basket gets the quantity added to its line: one line per
    // reference, at the latest price.
    void add(BasketLine line);
    void setQuantity(int index, int quantity);
    void remove(int index);
    // Removes the lines of these references.
    void removeReferences(const QStringList &references);
    // Empties the lines; the reference and the address stay.
    void clear();
    // The total excluding tax of every line.
    double total() const;

    const QString &orderReference() const { return m_orderReference; }
    void setOrderReference(const QString &reference);

    // The delivery address as the basket page holds it: the text shown, and the entry of the
    // customer's addresses it was chosen from (-1 when none was).
    const QString &deliveryAddressText() const { return m_deliveryAddressText; }
    int deliveryAddressIndex() const { return m_deliveryAddressIndex; }
    void setDeliveryAddress(int index, const QString &text);

    // The address the order is sent from, as the buyer last typed it.
    const QString &sender() const { return m_sender; }
    void setSender(const QString &sender);

    // The number of the order in preparation, "<account>-<yyyymmdd>-<n>", empty until the
    // order is first made; it stays the same for every try to send that order, so that a
    // sales contact can spot a repeat. n counts the account's orders: the caller gives the
    // next one, and nothing happens when the order already has its number.
    const QString &orderNumber() const { return m_orderNumber; }
    int orderSequence() const { return m_orderSequence; }
    void numberOrder(const QString &account, const QDate &date, int sequence);
    // When a send of this order may have reached the server without its answer coming back.
    const QDateTime &maybeSentAt() const { return m_maybeSentAt; }
    void setMaybeSentAt(const QDateTime &moment);

    // After an order has gone: no line, no reference, no address, no number (the count of
    // orders, the sender and the name stay). A basket named for a job site keeps its address,
    // and its reference is its name again.
    void clearOrder();

    // The name the buyer knows the basket by among the account's baskets (a job site).
    const QString &name() const { return m_name; }
    void setName(const QString &name);

    // Everything at once, as saved earlier (an empty basket for an account seen first).
    struct Saved {
        std::vector<BasketLine> lines;
        QString orderReference;
        QString deliveryAddressText;
        int orderSequence = 0;
        QString orderNumber;
        QDateTime maybeSentAt;
        QString sender;
        QString name = defaultBasketName();
    };
    Saved saved() const;
    void restore(const Saved &saved);

    // Lines whose article, by reference, has a newer designation, stock or price take it, at
    // the price the customer is shown; the quantity stays.
    void reprice(const QHash<QString, Article> &latest);

signals:
    void linesChanged();
    void orderReferenceChanged();
    void deliveryAddressChanged();
    void orderNumberChanged();
    void senderChanged();
    void nameChanged();

private:
    void checkIndex(int index) const;

    std::vector<BasketLine> m_lines;
    QString m_orderReference;
    QString m_deliveryAddressText;
    int m_deliveryAddressIndex = -1;
    int m_orderSequence = 0;
    QString m_orderNumber;
    QDateTime m_maybeSentAt;
    QString m_sender;
    QString m_name = defaultBasketName();
};

} // namespace solbargo
