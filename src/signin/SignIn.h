#pragma once

#include "catalogue/StockShown.h"
#include "server/table/TFDMemTable.h"
#include "server/wire/Failure.h"

#include <QObject>
#include <QString>

#include <memory>

namespace solbargo {

class RemoteCalls;
class SessionCredentials;

// Who is signed in: the account number every customer-specific request names, and whether
// it is the shared guest account. Signing in asks the server for the customer record of a
// login in the background and checks the typed password against it; the outcome comes back
// as signals. While signed in, the login and password are kept in memory (never on disk),
// so that a session the server has lost is opened again without asking; signing out wipes
// them.
class SignIn final : public QObject {
    Q_OBJECT

public:
    SignIn(RemoteCalls &calls, QString guestLogin, QString guestPassword, QObject *parent = nullptr);
    ~SignIn() override;

    const QString &accountNumber() const { return m_accountNumber; }
    bool isGuest() const { return m_guest; }
    // A customer is told the distributor's stock; a guest sees a drawn number.
    StockShown stockShown() const { return m_guest ? StockShown::Drawn : StockShown::Real; }
    // The customer record delivered for the last attempt, kept until the next one.
    const TFDMemTable &customerTable() const { return m_customerTable; }

    // True from a request until its outcome; a request made meanwhile is ignored.
    bool isRunning() const { return m_running; }

    // A customer's login and password, as typed (nothing trimmed). On success the login is
    // remembered for the next start.
    void signInAsCustomer(const QString &login, const QString &password);
    // The shared guest account of the deployment settings.
    void continueAsGuest();
    // Forgets the account, the session and the password; signedOut says who left.
    void signOut();

signals:
    void customerSignedIn();
    void guestSignedIn();
    // An unknown login, or a password that is not the account's.
    void refused();
    // The server's own error, under the operation's name (a plain message).
    void serverErrorReported(const QString &message);
    // Any other failure, with its message (an error).
    void failed(const Failure &failure);
    // After each request, whatever its outcome.
    void finished();
    // The server lost the session and refused to open it again with the kept password.
    void sessionLost();
    // Whoever was signed in has left (an empty account when nobody was).
    void signedOut(const QString &account, bool guest);

private:
    template <typename Check> void fetchCustomerRecord(const QString &login, const QString &password, Check check);
    void checkCustomer(const QString &login, const QString &password);
    void checkGuest();
    // From now on, a lost session is opened again with these credentials.
    void keepSession(const QString &login, const QString &password);

    RemoteCalls &m_calls;
    QString m_guestLogin;
    QString m_guestPassword;
    std::shared_ptr<SessionCredentials> m_credentials;
    TFDMemTable m_customerTable;
    QString m_accountNumber;
    bool m_guest = false;
    bool m_running = false;
};

} // namespace solbargo
