#include "basket/Checkout.h"

#include "basket/Basket.h"
#include "basket/CustomerRecord.h"
#include "basket/DeliveryAddresses.h"
#include "basket/OrderSending.h"
#include "storage/LocalDatabase.h"

namespace solbargo {

namespace {

// How long after a send whose answer was lost a new send of the order asks first.
constexpr qint64 RepeatWarningSeconds = 10 * 60;

} // namespace

Checkout::Checkout(RemoteCalls &calls, Basket &basket, DeliveryAddresses &addresses, Settings settings, QObject *parent)
    : QObject(parent),
      m_basket(basket),
      m_addresses(addresses),
      m_settings(std::move(settings)),
      m_sending(new OrderSending(calls, this))
{
    connect(m_sending, &OrderSending::sent, this, [this] {
        emit sendingChanged(false);
        record(PastOrder::State::Sent);
        m_basket.clearOrder();
        if (m_addresses.count() == 1)
            m_basket.setDeliveryAddress(0, m_addresses.entries().first());
        emit sent();
    });
    connect(m_sending, &OrderSending::refused, this, [this] {
        emit sendingChanged(false);
        emit failed({QStringLiteral("Echec de l'envoie du mail"), {}});
    });
    connect(m_sending, &OrderSending::failed, this, [this](const Failure &failure) {
        emit sendingChanged(false);
        emit failed(failure);
    });
    connect(m_sending, &OrderSending::maybeSent, this, [this](const Failure &failure) {
        emit sendingChanged(false);
        m_basket.setMaybeSentAt(m_clock());
        record(PastOrder::State::MaybeSent);
        emit maybeSent({QStringLiteral("La commande a peut-être été envoyée. Vérifiez auprès de votre commercial "
                                       "avant de la renvoyer."),
                        failure.text + u'\n' + failure.details});
    });
}

bool Checkout::addressUnchosen() const
{
    return m_addresses.count() > 1 && m_basket.deliveryAddressIndex() < 0;
}

const OrderMail &Checkout::prepare(const QString &account, const CustomerRecord &customer)
{
    std::optional<DeliveryAddress> delivery;
    if (m_addresses.count() > 0 && m_basket.deliveryAddressIndex() >= 0)
        delivery = m_addresses.chosen(m_basket.deliveryAddressIndex());
    const QDateTime now = m_clock();
    if (m_basket.orderNumber().isEmpty()) {
        const int last = m_basket.orderSequence();
        m_basket.numberOrder(account, now.date(), m_numbering ? m_numbering(account, last) : last + 1);
    }
    OrderDocumentInput document{.bannerImageUrl = m_settings.bannerImageUrl,
                                .customer = customer,
                                .reference = m_basket.orderReference(),
                                .delivery = delivery,
                                .lines = m_basket.lines()};
    m_order = {
        .mail = makeOrderMail(std::move(document), account, m_basket.orderNumber(), m_settings.fallbackRecipient, now),
        .account = account,
        .reference = m_basket.orderReference(),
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
        return emit failed({QStringLiteral("Verifier votre adresse EMail"), {}});
    const QDateTime maybeSentAt = m_basket.maybeSentAt();
    if (maybeSentAt.isValid() && maybeSentAt.secsTo(m_clock()) < RepeatWarningSeconds)
        return emit repeatQuestioned(sender);
    sendAgain(sender);
}

void Checkout::sendAgain(const QString &sender)
{
    if (isSending() || m_order.mail.document.isEmpty())
        return;
    emit sendingChanged(true);
    m_sending->send(m_order.mail, sender);
}

void Checkout::record(PastOrder::State state)
{
    if (!m_history || m_order.account.isEmpty())
        return;
    const PastOrder order{.number = m_order.mail.number,
                          .sentAt = m_clock(),
                          .recipient = m_order.mail.recipient,
                          .reference = m_order.reference,
                          .address = m_order.addressText,
                          .total = m_order.total,
                          .state = state,
                          .document = m_order.mail.document,
                          .lines = m_order.lines};
    // The order went; only its copy on this computer is missing when this fails.
    storeOrWarn("order history", [&] { m_history->record(m_order.account, order); });
}

} // namespace solbargo
