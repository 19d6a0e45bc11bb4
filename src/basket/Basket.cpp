/*
 * Holds the lines and order details of one basket and signals its changes, so that whoever shows
 * or saves it can follow. Lines are matched by reference when articles come in or prices are
 * renewed, and reached by a checked index when a single line is edited. saved and restore carry
 * the state out and in as a whole, while clearOrder makes the basket ready for the next order.
 */
#include "basket/Basket.h"

#include "basket/ArticleToBasket.h"

#include <QCoreApplication>

#include <algorithm>
#include <stdexcept>
#include <string>

namespace solbargo {

QString defaultBasketName()
{
    return QStringLiteral("Panier");
}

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

QString stockNotice(const BasketLine &line)
{
    // Only a quantity strictly above a known stock adds the notice: 5 ordered with 3 in stock
    // does, while 3 with 3, or an unknown stock, does not.
    return line.beyondStock()
               ? line.stockText + QCoreApplication::translate("solbargo::Basket", " — commande au-delà du stock")
               : line.stockText;
}

void Basket::add(BasketLine line)
{
    const auto same = std::find_if(m_lines.begin(), m_lines.end(),
                                   [&line](const BasketLine &l) { return l.reference == line.reference; });
    if (same == m_lines.end()) {
        m_lines.push_back(std::move(line));
    } else {
        // The new line takes the old one's place with its own texts and price, so the quantity
        // already there is added first: 2 in the basket and 3 more give 5.
        line.quantity += same->quantity;
        // An article added without its category must not wipe out the known one, which spares
        // ArticleCheck from reading all the lists at once.
        if (!line.category)
            line.category = same->category;
        *same = std::move(line);
    }
    emit linesChanged();
}

double Basket::total() const
{
    double total = 0;
    for (const BasketLine &line : m_lines)
        total += line.total();
    return total;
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

void Basket::removeReferences(const QStringList &references)
{
    const auto kept = std::remove_if(m_lines.begin(), m_lines.end(),
                                     [&](const BasketLine &line) { return references.contains(line.reference); });
    // remove_if returns the end when no line matched; nothing changed then, so no signal is sent.
    if (kept == m_lines.end())
        return;
    m_lines.erase(kept, m_lines.end());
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

void Basket::setSender(const QString &sender)
{
    if (sender == m_sender)
        return;
    m_sender = sender;
    emit senderChanged();
}

void Basket::numberOrder(const QString &account, const QDate &date, int sequence)
{
    if (!m_orderNumber.isEmpty())
        return;
    m_orderSequence = sequence;
    // Account 1042 with sequence 7 gives "1042-", the day as eight digits, then "-7".
    m_orderNumber =
        account + u'-' + date.toString(QStringLiteral("yyyyMMdd")) + u'-' + QString::number(m_orderSequence);
    emit orderNumberChanged();
}

void Basket::setMaybeSentAt(const QDateTime &moment)
{
    m_maybeSentAt = moment;
    emit orderNumberChanged();
}

void Basket::clearOrder()
{
    clear();
    // A basket made for a job site stays the site's: its name as the reference, its address.
    if (m_name == defaultBasketName()) {
        setOrderReference({});
        setDeliveryAddress(-1, {});
    } else {
        setOrderReference(m_name);
    }
    // With the number empty, numberOrder accepts a new one for the next order; m_orderSequence is
    // kept because that number is counted from it.
    m_orderNumber.clear();
    m_maybeSentAt = {};
    emit orderNumberChanged();
}

void Basket::setName(const QString &name)
{
    if (name == m_name)
        return;
    m_name = name;
    emit nameChanged();
}

Basket::Saved Basket::saved() const
{
    // The values are matched by position, so they must follow the order of Saved's members; two
    // swapped texts would still compile.
    return {m_lines, m_orderReference, m_deliveryAddressText, m_orderSequence, m_orderNumber, m_maybeSentAt, m_sender,
            m_name};
}

void Basket::restore(const Saved &saved)
{
    m_lines = saved.lines;
    m_orderReference = saved.orderReference;
    m_deliveryAddressText = saved.deliveryAddressText;
    // Only the address text is saved, not its entry, so the address counts as unchosen until an
    // entry is picked again.
    m_deliveryAddressIndex = -1;
    m_orderSequence = saved.orderSequence;
    m_orderNumber = saved.orderNumber;
    m_maybeSentAt = saved.maybeSentAt;
    m_sender = saved.sender;
    m_name = saved.name;
    // The signals wait until every field is set, so that a slot reading the whole basket never
    // sees a mix of the old and the new one.
    emit linesChanged();
    emit orderReferenceChanged();
    emit deliveryAddressChanged();
    emit orderNumberChanged();
    emit senderChanged();
    emit nameChanged();
}

void Basket::reprice(const QHash<QString, Article> &latest)
{
    bool changed = false;
    for (BasketLine &line : m_lines) {
        const auto found = latest.constFind(line.reference);
        if (found == latest.cend())
            continue;
        BasketLine updated = basketLineOf(*found, line.category);
        // basketLineOf gives a quantity of 1, so the buyer's own is put back; the category was
        // handed over above for the same reason.
        updated.quantity = line.quantity;
        if (updated.unitPrice != line.unitPrice || updated.stockText != line.stockText
            || updated.designation != line.designation || updated.stock != line.stock) {
            line = std::move(updated);
            changed = true;
        }
    }
    if (changed)
        emit linesChanged();
}

} // namespace solbargo
