#include "basket/AccountBaskets.h"

#include "basket/Basket.h"
#include "basket/BasketStore.h"
#include "signin/SignIn.h"
#include "storage/LocalDatabase.h"

namespace solbargo {

AccountBaskets::AccountBaskets(Basket &basket, QObject *parent) : QObject(parent), m_basket(basket)
{
    for (auto changed : {&Basket::linesChanged, &Basket::orderReferenceChanged, &Basket::deliveryAddressChanged,
                         &Basket::orderNumberChanged})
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
    if (account != std::exchange(m_carriedFrom, {})) {
        for (const BasketLine &line : carried)
            m_basket.add(line);
    }
}

void AccountBaskets::signedOut(bool guest)
{
    if (guest) {
        m_carriedLines = m_basket.lines();
        m_carriedFrom = m_account;
    }
    m_account.clear();
    m_basket.restore({});
}

void AccountBaskets::save()
{
    if (!m_store || m_account.isEmpty())
        return;
    storeOrWarn("saving the basket", [this] { m_store->save(m_account, m_basket.saved()); });
}

} // namespace solbargo
