#include "basket/AccountBaskets.h"

#include "basket/Basket.h"
#include "basket/BasketStore.h"
#include "signin/SignIn.h"
#include "storage/LocalDatabase.h"

namespace solbargo {

namespace {

constexpr int RetryMs = 30'000;

Failure notKeptBecause(const StorageError &error)
{
    const QString text = error.kind() == StorageError::Kind::DiskFull
                             ? QStringLiteral("Espace disque insuffisant : le panier n'est pas enregistré. Libérez "
                                              "de la place sur le disque : il le sera dès que possible.")
                             : QStringLiteral("Le panier n'est pas enregistré sur cet ordinateur : il le sera dès que "
                                              "possible.");
    return {text, QString::fromLocal8Bit(error.what())};
}

} // namespace

AccountBaskets::AccountBaskets(Basket &basket, QObject *parent) : QObject(parent), m_basket(basket)
{
    m_retry.setInterval(RetryMs);
    connect(&m_retry, &QTimer::timeout, this, &AccountBaskets::save);
    for (auto changed : {&Basket::linesChanged, &Basket::orderReferenceChanged, &Basket::deliveryAddressChanged,
                         &Basket::orderNumberChanged, &Basket::senderChanged})
        connect(&m_basket, changed, this, &AccountBaskets::save);
}

void AccountBaskets::follow(const SignIn &signIn)
{
    for (auto signal : {&SignIn::customerSignedIn, &SignIn::guestSignedIn})
        connect(&signIn, signal, this, [this, &signIn] { signedIn(signIn.accountNumber()); });
    connect(&signIn, &SignIn::signedOut, this, [this](const QString &, bool guest) { signedOut(guest); });
}

void AccountBaskets::signedIn(const QString &account)
{
    // Nothing is saved while the basket is replaced by the account's.
    m_account.clear();
    Basket::Saved saved;
    if (m_store)
        storeOrWarn("saved basket", [&] { saved = m_store->load(account); });
    m_basket.restore(saved);
    m_account = account;
    // Back in the guest account, its lines are already in its saved basket.
    const std::vector<BasketLine> carried = std::exchange(m_carriedLines, {});
    if (account != std::exchange(m_carriedFrom, {}) && !carried.empty()) {
        for (const BasketLine &line : carried)
            m_basket.add(line);
        emit linesCarried();
    }
}

void AccountBaskets::signedOut(bool guest)
{
    if (guest) {
        m_carriedLines = m_basket.lines();
        m_carriedFrom = m_account;
    }
    // One last try for a basket not yet saved; then it is this account's no more.
    if (m_failing)
        save();
    m_retry.stop();
    m_failing = false;
    m_account.clear();
    m_basket.restore({});
}

void AccountBaskets::save()
{
    if (!m_store || m_account.isEmpty())
        return;
    try {
        m_store->save(m_account, m_basket.saved());
        m_failing = false;
        m_retry.stop();
    } catch (const StorageError &error) {
        m_retry.start();
        if (!std::exchange(m_failing, true))
            emit notKept(notKeptBecause(error));
    }
}

} // namespace solbargo
