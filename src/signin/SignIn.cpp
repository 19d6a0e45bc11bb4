#include "SignIn.h"

#include "AsciiText.h"
#include "PasswordCheck.h"
#include "RememberedLogin.h"
#include "common/DataSetColumns.h"
#include "common/ErrorMessage.h"
#include "server/proxy/RemoteCalls.h"
#include "server/proxy/TClientModule2.h"
#include "server/wire/RestErrorReport.h"
#include "table/TableLoading.h"

namespace solbargo {

namespace {

QString accountOf(const TFDMemTable &table)
{
    return table.FieldByName(QLatin1String(column::customer::Number)).AsString();
}

} // namespace

SignIn::SignIn(RemoteCalls &calls, QString guestLogin, QString guestPassword, QObject *parent)
    : QObject(parent), m_calls(calls), m_guestLogin(std::move(guestLogin)), m_guestPassword(std::move(guestPassword))
{
}

void SignIn::signInAsCustomer(const QString &login, const QString &password)
{
    fetchCustomerRecord(login, password, [this, login, password] { checkCustomer(login, password); });
}

void SignIn::continueAsGuest()
{
    fetchCustomerRecord(m_guestLogin, m_guestPassword, [this] { checkGuest(); });
}

template <typename Check>
void SignIn::fetchCustomerRecord(const QString &login, const QString &password, Check check)
{
    if (m_running)
        return;
    m_running = true;
    m_calls.run(
        this,
        [login, password](TServerMethods1Client &proxy) { return proxy.Get_ClientArticlesUserNames(login, password); },
        [this, check](DataSetsOutcome &outcome) {
            try {
                if (outcome.failure)
                    std::rethrow_exception(outcome.failure);
                // The server's own error is reported, and the check goes on with the record
                // an earlier attempt left (none before any: the check then fails).
                if (outcome.serverError)
                    emit serverErrorReported(ReportRestErrorText(m_calls.module()->DSRestConnection1,
                                                                 QStringLiteral("Lecture infos clients erreur"),
                                                                 *outcome.serverError));
                else
                    loadSingleDataSet(m_customerTable, outcome.result, ExpectedDataSet::CustomerRecord);
                check();
            } catch (...) {
                emit failed(errorMessage(std::current_exception()));
            }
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
    emit customerSignedIn();
}

void SignIn::checkGuest()
{
    const QString account = accountOf(m_customerTable);
    if (account.isEmpty())
        return;
    m_accountNumber = account;
    m_guest = true;
    emit guestSignedIn();
}

} // namespace solbargo
