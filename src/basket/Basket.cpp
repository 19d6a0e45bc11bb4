#include "Basket.h"

#include <stdexcept>
#include <string>

namespace solbargo {

QString quantityText(int quantity)
{
    return QStringLiteral("Qté: ") + QString::number(quantity);
}

void Basket::checkIndex(int index) const
{
    if (index < 0 || index >= count())
        throw std::out_of_range("basket line " + std::to_string(index) + " does not exist");
}

const BasketLine &Basket::line(int index) const
{
    checkIndex(index);
    return m_lines[std::size_t(index)];
}

void Basket::add(BasketLine line)
{
    m_lines.push_back(std::move(line));
    emit linesChanged();
}

void Basket::setQuantity(int index, int quantity)
{
    checkIndex(index);
    m_lines[std::size_t(index)].quantity = quantity;
    emit linesChanged();
}

void Basket::remove(int index)
{
    checkIndex(index);
    m_lines.erase(m_lines.begin() + index);
    emit linesChanged();
}

void Basket::clear()
{
    m_lines.clear();
    emit linesChanged();
}

void Basket::setOrderReference(const QString &reference)
{
    if (reference == m_orderReference)
        return;
    m_orderReference = reference;
    emit orderReferenceChanged();
}

void Basket::setDeliveryAddress(int index, const QString &text)
{
    if (index == m_deliveryAddressIndex && text == m_deliveryAddressText)
        return;
    m_deliveryAddressIndex = index;
    m_deliveryAddressText = text;
    emit deliveryAddressChanged();
}

void Basket::clearOrder()
{
    clear();
    setOrderReference({});
    setDeliveryAddress(-1, {});
}

} // namespace solbargo
