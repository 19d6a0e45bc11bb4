/*
 * Asks the server for the customer record of a login, decides from it whether the sign-in holds,
 * and keeps what is needed to open a lost session again. Both ways in go through
 * fetchCustomerRecord(), whose outcome handler fills m_customerTable and then runs the check it
 * was given. A check that succeeds sets the account number and the guest flag before it calls
 * keepSession(), because the renewal copies them there. The credentials object is shared with that
 * renewal, which can run on another thread, so wiping it at sign-out reaches the renewal too.
 */
#include "signin/SignIn.h"

#include "common/AsciiText.h"
#include "common/DataSetColumns.h"
#include "server/proxy/RemoteCalls.h"
#include "server/proxy/TClientModule2.h"
#include "server/table/TableLoading.h"
#include "server/wire/RestErrorReport.h"
#include "signin/PasswordCheck.h"
#include "signin/RememberedLogin.h"

#include <QPointer>

#include <mutex>

namespace solbargo {

namespace {

QString accountOf(const TFDMemTable &table)
{
    return table.FieldByName(QLatin1String(column::customer::Number)).AsString();
}

} // namespace

// The login and password of the session, shared with the calls that may renew it on the
// pool's threads, wiped when the sign-in ends.
class SessionCredentials {
public:
    SessionCredentials(QString login, QString password) : m_login(std::move(login)), m_password(std::move(password)) { }
    ~SessionCredentials() { wipe(); }

    // Gives copies taken under the lock, so a wipe on another thread cannot change them midway;
    // after a wipe the password comes back empty.
    std::pair<QString, QString> get() const
    {
        std::lock_guard lock(m_mutex);
        return {m_login, m_password};
    }
    void wipe()
    {
        std::lock_guard lock(m_mutex);
        wipeText(m_password);
        m_password.clear();
    }

private:
    mutable std::mutex m_mutex;
    QString m_login;
    QString m_password;
};

SignIn::SignIn(RemoteCalls &calls, QString guestLogin, QString guestPassword, QObject *parent)
    : QObject(parent), m_calls(calls), m_guestLogin(std::move(guestLogin)), m_guestPassword(std::move(guestPassword))
{
}

SignIn::~SignIn()
{
    // The window's calls end before this: only the password is left to wipe.
    if (m_credentials)
        m_credentials->wipe();
}

void SignIn::signOut()
{
    // Taken out before the signal, so a slot of signedOut already finds nobody signed in, while
    // the signal still carries who left.
    const QString account = std::exchange(m_accountNumber, {});
    const bool guest = std::exchange(m_guest, false);
    m_calls.setSessionRenewal({});
    if (m_credentials)
        m_credentials->wipe();
    // This drops one reference; a renewal in progress may hold another, which is why the wipe
    // comes before the reset.
    m_credentials.reset();
    if (TClientModule2 *module = m_calls.module())
        module->DSRestConnection1.SetSessionID(QString());
    emit signedOut(account, guest);
}

void SignIn::keepSession(const QString &login, const QString &password)
{
    // The former object is wiped and a new one made, not refilled: a renewal still holding the
    // former cannot pick up the next user's password.
    if (m_credentials)
        m_credentials->wipe();
    m_credentials = std::make_shared<SessionCredentials>(login, password);
    m_calls.setSessionRenewal([credentials = m_credentials, account = m_accountNumber, guest = m_guest,
                               self = QPointer<SignIn>(this)](TServerMethods1Client &proxy) {
        auto [login, password] = credentials->get();
        // The renewal loads into a table of its own; m_customerTable stays with the sign-in the
        // user started.
        TFDMemTable record;
        loadSingleDataSet(record, proxy.Get_ClientArticlesUserNames(login, password), ExpectedDataSet::CustomerRecord);
        QString stored = record.FieldByName(QLatin1String(column::customer::Password)).AsString();
        // The fresh record must still name the same account. A customer's password is compared
        // again; a guest's is not, just as in checkGuest().
        const bool accepted = accountOf(record) == account && (guest || passwordAccepted(stored, password));
        wipeText(stored);
        wipeText(password);
        if (!accepted) {
            // Queued, so that sessionLost is emitted from this object's own event loop and not
            // from the thread that runs the renewal.
            QMetaObject::invokeMethod(
                self.data(),
                [self] {
                    if (self)
                        emit self->sessionLost();
                },
                Qt::QueuedConnection);
            throw SessionRenewalRefused(SignIn::tr("Votre session a pris fin et n'a pas pu être reprise : "
                                                   "connectez-vous à nouveau.")
                                            .toStdString());
        }
    });
}

void SignIn::signInAsCustomer(const QString &login, const QString &password)
{
    fetchCustomerRecord(login, password, [this, login, password] { checkCustomer(login, password); });
}

void SignIn::continueAsGuest()
{
    fetchCustomerRecord(m_guestLogin, m_guestPassword, [this] { checkGuest(); });
}

template <typename Check> void SignIn::fetchCustomerRecord(const QString &login, const QString &password, Check check)
{
    // A request dropped here emits nothing, not even finished().
    if (m_running)
        return;
    m_running = true;
    m_calls.run(
        this,
        [login, password](TServerMethods1Client &proxy) { return proxy.Get_ClientArticlesUserNames(login, password); },
        [this, check](DataSetsOutcome &outcome) {
            // The try covers the check too: a login file that cannot be written throws from
            // checkCustomer() and ends as failed().
            try {
                if (outcome.failure)
                    std::rethrow_exception(outcome.failure);
                // The server's own error is reported, and the check goes on with the record
                // an earlier attempt left (none before any: the check then fails).
                if (outcome.serverError)
                    emit serverErrorReported(ReportRestErrorText(m_calls.module()->DSRestConnection1,
                                                                 SignIn::tr("Lecture infos clients erreur"),
                                                                 *outcome.serverError));
                else
                    loadSingleDataSet(m_customerTable, outcome.result, ExpectedDataSet::CustomerRecord);
                check();
            } catch (...) {
                emit failed(describeFailure(std::current_exception()));
            }
            // Cleared before finished(), so its slots may start a new request; one started from a
            // slot called directly by an earlier signal is still ignored.
            m_running = false;
            emit finished();
        });
}

void SignIn::checkCustomer(const QString &login, const QString &password)
{
    const QString account = accountOf(m_customerTable);
    if (account.isEmpty())
        return emit refused();
    QString stored = m_customerTable.FieldByName(QLatin1String(column::customer::Password)).AsString();
    const bool accepted = passwordAccepted(stored, password);
    wipeText(stored);
    if (!accepted)
        return emit refused();

    // The account is taken before the login is remembered: a file that cannot be written
    // stops the sign-in there, with the number already kept.
    m_accountNumber = account;
    writeRememberedLogin(rememberedLoginPath(), login);
    m_guest = false;
    keepSession(login, password);
    emit customerSignedIn();
}

void SignIn::checkGuest()
{
    const QString account = accountOf(m_customerTable);
    // No refused() for the guest: without an account number, finished() is the one signal that
    // follows.
    if (account.isEmpty())
        return;
    m_accountNumber = account;
    m_guest = true;
    keepSession(m_guestLogin, m_guestPassword);
    emit guestSignedIn();
}

} // namespace solbargo
