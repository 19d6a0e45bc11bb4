/*
 * Takes a basket through checking, preparing and sending an order. checkBasket runs ArticleCheck,
 * whose result applyCheck writes into the basket and reports. prepare numbers the order and
 * freezes it in m_order, which send and sendAgain pass to OrderSending and which record later
 * writes to the history. The outcome decides what becomes of the basket: it is cleared when the
 * order was sent or kept waiting, and left as it is otherwise, with its number, for another try.
 */
#include "basket/Checkout.h"

#include "basket/ArticleChanges.h"
#include "basket/Basket.h"
#include "basket/CustomerRecord.h"
#include "basket/DeliveryAddresses.h"
#include "basket/OrderSending.h"
#include "catalogue/SavedArticleLists.h"
#include "storage/LocalDatabase.h"

namespace solbargo {

namespace {

// How long after a send whose answer was lost a new send of the order asks first.
constexpr qint64 RepeatWarningSeconds = 10 * 60;

} // namespace

// The basket is held by reference and must outlive this object; the check and the sending are its
// children and go with it.
Checkout::Checkout(RemoteCalls &calls, Basket &basket, DeliveryAddresses &addresses, Settings settings, QObject *parent)
    : QObject(parent),
      m_basket(basket),
      m_addresses(addresses),
      m_check(new ArticleCheck(calls, this)),
      m_settings(std::move(settings)),
      m_sending(new OrderSending(calls, this))
{
    connect(m_check, &ArticleCheck::finished, this, &Checkout::applyCheck);
    connect(m_sending, &OrderSending::sent, this, [this] {
        emit sendingChanged(false);
        record(PastOrder::State::Sent);
        orderLeft();
        emit sent();
    });
    connect(m_sending, &OrderSending::unreachable, this, [this](const Failure &failure) {
        emit sendingChanged(false);
        // Kept to go once the server answers; an order that cannot be kept stays in the basket.
        if (!record(PastOrder::State::Waiting))
            return emit failed(failure);
        orderLeft();
        emit waiting();
    });
    // The basket is left alone, so a new try carries the same order number.
    connect(m_sending, &OrderSending::refused, this, [this] {
        emit sendingChanged(false);
        emit failed({tr("Echec de l'envoie du mail"), {}});
    });
    connect(m_sending, &OrderSending::failed, this, [this](const Failure &failure) {
        emit sendingChanged(false);
        emit failed(failure);
    });
    connect(m_sending, &OrderSending::maybeSent, this, [this](const Failure &failure) {
        emit sendingChanged(false);
        // The moment is kept in the basket, where send finds it and asks before repeating the
        // order; the number stays too, so a repeat can be recognised.
        m_basket.setMaybeSentAt(m_clock());
        record(PastOrder::State::MaybeSent);
        emit maybeSent({tr("La commande a peut-être été envoyée. Vérifiez auprès de votre commercial "
                           "avant de la renvoyer."),
                        failure.text + u'\n' + failure.details});
    });
}

void Checkout::checkBasket(const QString &account, StockShown stock, bool forOrder)
{
    if (isChecking() || m_basket.isEmpty())
        return;
    // Remembered until applyCheck hands it on with the result, since ArticleCheck knows nothing of
    // why it was started.
    m_checkForOrder = forOrder;
    // Told before the check starts, so that true comes ahead of applyCheck's false even if the
    // check ends at once.
    emit checkingChanged(true);
    m_check->start(m_basket.lines(), account, stock);
}

void Checkout::cancelCheck()
{
    if (!isChecking())
        return;
    m_check->cancel();
    emit checkingChanged(false);
}

void Checkout::applyCheck(const ArticleCheck::Found &found)
{
    // Kept beyond the check because prepare puts this date in the mail's subject.
    m_pricesFrom = found.oldestSavedList;
    // The comparison needs the lines as the buyer last saw them, so it comes before reprice
    // overwrites them.
    const ArticleChanges changes = articleChanges(m_basket.lines(), found.current, found.everyCategoryRead);
    m_basket.reprice(found.current);
    m_basket.removeReferences(changes.vanished);
    emit checkingChanged(false);
    emit basketChecked(basketCheckReport(changes, found.oldestSavedList), found.oldestSavedList, m_checkForOrder);
}

bool Checkout::addressUnchosen() const
{
    // With no address or a single one there is nothing to choose between, so an index of -1 counts
    // as open only from two addresses on.
    return m_addresses.count() > 1 && m_basket.deliveryAddressIndex() < 0;
}

const OrderMail &Checkout::prepare(const QString &account, const CustomerRecord &customer)
{
    std::optional<DeliveryAddress> delivery;
    if (m_addresses.count() > 0 && m_basket.deliveryAddressIndex() >= 0)
        delivery = m_addresses.chosen(m_basket.deliveryAddressIndex());
    // One reading of the clock serves both the order number and the mail, so they cannot fall on
    // different days around midnight.
    const QDateTime now = m_clock();
    // numberOrder would ignore a second number, but m_numbering would already have been asked for
    // it. Without m_numbering the basket's own count goes on: after 6 comes 7.
    if (m_basket.orderNumber().isEmpty()) {
        const int last = m_basket.orderSequence();
        m_basket.numberOrder(account, now.date(), m_numbering ? m_numbering(account, last) : last + 1);
    }
    OrderDocumentInput document{.bannerImageUrl = m_settings.bannerImageUrl,
                                .customer = customer,
                                .reference = m_basket.orderReference(),
                                .delivery = delivery,
                                .lines = m_basket.lines()};
    OrderMail mail =
        makeOrderMail(std::move(document), account, m_basket.orderNumber(), m_settings.fallbackRecipient, now);
    // Prices read from the lists kept on this computer are told with their date.
    if (m_pricesFrom.isValid())
        mail.subject += QStringLiteral(" — prix du ") + m_pricesFrom.toString(QStringLiteral("dd/MM/yyyy"));
    // A copy of what the mail says, so that record writes the order as it was prepared even if the
    // basket has been edited since. The sender is filled in by sendAgain.
    m_order = {.mail = std::move(mail),
               .account = account,
               .reference = m_basket.orderReference(),
               .basketName = m_basket.name(),
               .addressText = m_basket.deliveryAddressText(),
               .lines = m_basket.lines(),
               .total = m_basket.total()};
    return m_order.mail;
}

bool Checkout::isSending() const
{
    return m_sending->isRunning();
}

void Checkout::send(const QString &sender)
{
    // Nothing prepared, nothing to send.
    if (isSending() || m_order.mail.document.isEmpty())
        return;
    if (!senderAccepted(sender))
        return emit failed({tr("Verifier votre adresse EMail"), {}});
    const QDateTime maybeSentAt = m_basket.maybeSentAt();
    // An answer lost 4 minutes ago is 240 seconds, below 600, so the buyer is asked first; after
    // 11 minutes, 660 seconds, the order goes without a question.
    if (maybeSentAt.isValid() && maybeSentAt.secsTo(m_clock()) < RepeatWarningSeconds)
        return emit repeatQuestioned(sender);
    sendAgain(sender);
}

// The way on after repeatQuestioned: it skips the question, which would otherwise come back, and
// the check of the sender's address that send has already made.
void Checkout::sendAgain(const QString &sender)
{
    if (isSending() || m_order.mail.document.isEmpty())
        return;
    emit sendingChanged(true);
    m_order.sender = sender;
    m_sending->send(m_order.mail, sender);
}

void Checkout::orderLeft()
{
    // This also empties the order number, so the next prepare asks for a new one.
    m_basket.clearOrder();
    // clearOrder may have dropped the address; when the customer has only one, it is chosen again
    // without asking.
    if (m_addresses.count() == 1)
        m_basket.setDeliveryAddress(0, m_addresses.entries().first());
}

bool Checkout::record(PastOrder::State state)
{
    // Without a history or an account nothing can be kept. For an unreachable server this false
    // means that the order stays in the basket and the failure is told.
    if (!m_history || m_order.account.isEmpty())
        return false;
    const PastOrder order{.number = m_order.mail.number,
                          .sentAt = m_clock(),
                          .recipient = m_order.mail.recipient,
                          .reference = m_order.reference,
                          .address = m_order.addressText,
                          .total = m_order.total,
                          .state = state,
                          .basket = m_order.basketName,
                          .document = m_order.mail.document,
                          .lines = m_order.lines,
                          .sender = m_order.sender,
                          .subject = m_order.mail.subject};
    // When the order went, only its copy on this computer is missing if this fails.
    return storeOrWarn("order history", [&] { m_history->record(m_order.account, order); });
}

QString basketCheckReport(const ArticleChanges &changes, const QDateTime &keptListsAt)
{
    // No change gives an empty text, even when kept lists were used; the receiver of basketChecked
    // gets their date separately.
    if (changes.isEmpty())
        return {};
    QStringList parts{Checkout::tr("Le panier a été mis à jour avec le catalogue d'aujourd'hui.")};
    if (keptListsAt.isValid())
        parts << savedListCaption(keptListsAt);
    if (!changes.prices.isEmpty())
        parts << Checkout::tr("Prix changés :\n") + changes.prices.join(u'\n');
    if (!changes.designations.isEmpty())
        parts << Checkout::tr("Désignations changées :\n") + changes.designations.join(u'\n');
    if (!changes.gone.isEmpty())
        parts << Checkout::tr("Articles qui n'existent plus, retirés du panier :\n") + changes.gone.join(u'\n');
    if (!changes.unknown.isEmpty())
        parts << Checkout::tr("Prix non vérifiés (catalogue injoignable), réessayez plus tard :\n")
                     + changes.unknown.join(u'\n');
    parts << Checkout::tr("Relisez le bon de commande avant de l'envoyer.");
    // Blank lines separate the parts and single line breaks the entries within one: two changed
    // prices from the server's lists give the opening, one block of two entries and the closing
    // advice.
    return parts.join(QStringLiteral("\n\n"));
}

} // namespace solbargo
