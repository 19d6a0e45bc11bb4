/*
 * Keeps one Basket in step with the store for the account signed in. The change signals of the
 * basket run save(), which does nothing while m_account is empty; signedOut() and show() rely on
 * that to refill the basket without writing it. create(), choose() and remove() go through
 * change(), which saves the basket shown before it touches the store, and show() then puts up the
 * result. A failed save sets m_failing and starts the retry timer. The lines of a guest who leaves
 * wait in m_carriedLines for the next signedIn().
 */
#include "basket/AccountBaskets.h"

#include "basket/Basket.h"
#include "basket/BasketStore.h"
#include "signin/SignIn.h"
#include "storage/LocalDatabase.h"

namespace solbargo {

namespace {

constexpr int RetryMs = 30'000;
constexpr int LongestName = 40;

Failure notKeptBecause(const StorageError &error)
{
    const QString text =
        error.kind() == StorageError::Kind::DiskFull
            ? AccountBaskets::tr("Espace disque insuffisant : le panier n'est pas enregistré. Libérez "
                                 "de la place sur le disque : il le sera dès que possible.")
            : AccountBaskets::tr("Le panier n'est pas enregistré sur cet ordinateur : il le sera dès que "
                                 "possible.");
    return {text, QString::fromLocal8Bit(error.what())};
}

Failure notChangedBecause(const StorageError &error)
{
    const QString text =
        error.kind() == StorageError::Kind::DiskFull
            ? AccountBaskets::tr("Espace disque insuffisant : les paniers n'ont pas été changés. Libérez "
                                 "de la place sur le disque, puis réessayez.")
            : AccountBaskets::tr("Les paniers n'ont pas pu être changés sur cet ordinateur : réessayez.");
    return {text, QString::fromLocal8Bit(error.what())};
}

} // namespace

AccountBaskets::AccountBaskets(Basket &basket, QObject *parent) : QObject(parent), m_basket(basket)
{
    m_retry.setInterval(RetryMs);
    connect(&m_retry, &QTimer::timeout, this, &AccountBaskets::save);
    // A signal left out of this list would leave its change unwritten until something else causes
    // a save.
    for (auto changed : {&Basket::linesChanged, &Basket::orderReferenceChanged, &Basket::deliveryAddressChanged,
                         &Basket::orderNumberChanged, &Basket::senderChanged, &Basket::nameChanged})
        connect(&m_basket, changed, this, &AccountBaskets::save);
}

void AccountBaskets::follow(const SignIn &signIn)
{
    // The account number is read when the signal fires, not when follow() is called.
    for (auto signal : {&SignIn::customerSignedIn, &SignIn::guestSignedIn})
        connect(&signIn, signal, this, [this, &signIn] { signedIn(signIn.accountNumber(), signIn.isGuest()); });
    connect(&signIn, &SignIn::signedOut, this, [this](const QString &, bool guest) { signedOut(guest); });
}

void AccountBaskets::signedIn(const QString &account, bool guest)
{
    // Without a store this stays as it is, and the account starts with an empty basket.
    Basket::Saved saved;
    if (m_store)
        storeOrWarn("saved basket", [&] { saved = m_store->load(account); });
    m_account = account;
    m_guest = guest;
    // Comes before the carried lines, which restore() would otherwise replace, and after m_account
    // is set, which show() puts back.
    show(saved);
    // Back in the guest account, its lines are already in its saved basket.
    const std::vector<BasketLine> carried = std::exchange(m_carriedLines, {});
    // Both exchanges run at each sign-in, so carried lines get one chance: the next account to
    // sign in uses them up, whether they are added or dropped.
    if (account != std::exchange(m_carriedFrom, {}) && !carried.empty()) {
        for (const BasketLine &line : carried)
            m_basket.add(line);
        emit linesCarried();
    }
}

void AccountBaskets::signedOut(bool guest)
{
    if (guest) {
        // Copied now, since restore() empties the basket below.
        m_carriedLines = m_basket.lines();
        m_carriedFrom = m_account;
    }
    // One last try for a basket not yet saved; then it is this account's no more.
    if (m_failing)
        save();
    m_retry.stop();
    m_failing = false;
    // Cleared before restore(): with the account still set, the emptied basket would be saved over
    // the one kept for it.
    m_account.clear();
    m_guest = false;
    m_basket.restore({});
    emit basketsChanged();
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
        // Starting a running timer restarts it, so the next try comes 30 seconds after the latest
        // failure.
        m_retry.start();
        // exchange() gives the former value: only the first failure in a row is told, and a save
        // that works arms the message again.
        if (!std::exchange(m_failing, true))
            emit notKept(notKeptBecause(error));
    }
}

std::vector<BasketStore::Entry> AccountBaskets::baskets() const
{
    std::vector<BasketStore::Entry> kept;
    if (holdsSeveral())
        storeOrWarn("saved baskets", [&] { kept = m_store->list(m_account); });
    // The basket shown is always there, named, with its lines as they are now.
    const auto current = std::ranges::find_if(kept, &BasketStore::Entry::current);
    // A guest, a missing store or nobody signed in ends here, with the basket on screen as the
    // single entry.
    if (current == kept.end())
        return {{.name = m_basket.name(), .lineCount = m_basket.count(), .current = true}};
    // The store may be behind after a failed save, so name and count come from the basket itself.
    current->name = m_basket.name();
    current->lineCount = m_basket.count();
    return kept;
}

QString AccountBaskets::nameProblem(const QString &name, NameFor use) const
{
    const QString wanted = name.trimmed();
    // The length is taken after trimming: 40 passes, 41 does not.
    if (wanted.isEmpty() || wanted.size() > LongestName)
        return tr("Nom du panier : de 1 à %1 caractères.").arg(LongestName);
    for (const BasketStore::Entry &entry : baskets()) {
        // A new basket may not take the current one's name either. A rename skips the current
        // entry, so that "depot" can become "Depot".
        if ((use == NameFor::NewBasket || !entry.current) && entry.name.compare(wanted, Qt::CaseInsensitive) == 0)
            return tr("Un autre panier s'appelle déjà « %1 » : choisissez un autre nom.").arg(entry.name);
    }
    return {};
}

bool AccountBaskets::create(const QString &name)
{
    if (!holdsSeveral() || !nameProblem(name, NameFor::NewBasket).isEmpty())
        return false;
    const QString wanted = name.trimmed();
    Basket::Saved fresh;
    fresh.name = wanted;
    fresh.orderReference = wanted;
    // Sender and order sequence are taken over from the basket left; what is not set here keeps
    // its default.
    fresh.sender = m_basket.sender();
    fresh.orderSequence = m_basket.orderSequence();
    if (!change([&] { m_store->create(m_account, fresh); }))
        return false;
    show(fresh);
    return true;
}

bool AccountBaskets::rename(const QString &name)
{
    if (m_account.isEmpty() || !nameProblem(name, NameFor::CurrentBasket).isEmpty())
        return false;
    const QString wanted = name.trimmed();
    // Compared before setName(), while the old name is still there to compare with. A reference
    // the buyer typed differently stays. No change() is needed: the signals of the basket run
    // save().
    if (m_basket.orderReference() == m_basket.name())
        m_basket.setOrderReference(wanted);
    m_basket.setName(wanted);
    emit basketsChanged();
    return true;
}

bool AccountBaskets::choose(qint64 id)
{
    if (!holdsSeveral())
        return false;
    Basket::Saved chosen;
    bool found = false;
    if (!change([&] {
            found = m_store->choose(m_account, id);
            chosen = m_store->load(m_account);
        }))
        return false;
    // An id the store does not find leaves the basket on screen alone and returns false, without
    // failed().
    if (found)
        show(chosen);
    return found;
}

bool AccountBaskets::remove(qint64 id)
{
    // The last basket cannot be removed. A list that cannot be read counts as one entry, so it
    // refuses too.
    if (!holdsSeveral() || baskets().size() < 2)
        return false;
    Basket::Saved current;
    if (!change([&] {
            m_store->remove(m_account, id);
            // Loads whichever basket is current now. If another one was removed, this is the
            // basket shown, complete because change() saved it first.
            current = m_store->load(m_account);
        }))
        return false;
    show(current);
    return true;
}

bool AccountBaskets::change(const std::function<void()> &work)
{
    // The basket left is written first: a change never drops what it holds.
    save();
    // Stops before work() without emitting failed(): notKept has already told of this failure.
    if (m_failing)
        return false;
    try {
        work();
    } catch (const StorageError &error) {
        emit failed(notChangedBecause(error));
        return false;
    }
    return true;
}

void AccountBaskets::show(const Basket::Saved &saved)
{
    // Nothing is saved while the basket shown is replaced.
    const QString account = std::exchange(m_account, {});
    m_basket.restore(saved);
    // Set back before basketsChanged, as a listener that calls baskets() needs the account to get
    // the whole list.
    m_account = account;
    emit basketsChanged();
}

} // namespace solbargo
