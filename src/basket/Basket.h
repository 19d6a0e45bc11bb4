#pragma once

#include "BasketLine.h"

#include <QObject>

#include <vector>

namespace solbargo {

// The basket and the order being prepared from it: its lines, the customer's order
// reference and the chosen delivery address. It knows no widget; the pages show it and
// follow its signals.
class Basket final : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    const std::vector<BasketLine> &lines() const { return m_lines; }
    int count() const { return int(m_lines.size()); }
    bool isEmpty() const { return m_lines.empty(); }
    // Throws std::out_of_range for an index that is not a line.
    const BasketLine &line(int index) const;

    void add(BasketLine line);
    void setQuantity(int index, int quantity);
    void remove(int index);
    // Empties the lines; the reference and the address stay.
    void clear();

    const QString &orderReference() const { return m_orderReference; }
    void setOrderReference(const QString &reference);

    // The delivery address as the basket page holds it: the text shown, and the entry of the
    // customer's addresses it was chosen from (-1 when none was).
    const QString &deliveryAddressText() const { return m_deliveryAddressText; }
    int deliveryAddressIndex() const { return m_deliveryAddressIndex; }
    void setDeliveryAddress(int index, const QString &text);

    // After an order has gone: no line, no reference, no address.
    void clearOrder();

signals:
    void linesChanged();
    void orderReferenceChanged();
    void deliveryAddressChanged();

private:
    void checkIndex(int index) const;

    std::vector<BasketLine> m_lines;
    QString m_orderReference;
    QString m_deliveryAddressText;
    int m_deliveryAddressIndex = -1;
};

} // namespace solbargo
