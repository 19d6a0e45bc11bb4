// Signing in as a customer or as the guest, and the remembered login.

#include "AsciiText.h"
#include "PasswordCheck.h"
#include "RememberedLogin.h"
#include "RestErrors.h"
#include "TClientModule2.h"
#include "TFormMain.h"
#include "dialogs/MessageDialogs.h"
#include "table/TableLoading.h"
#include "widgets/TabControl.h"

#include <QLineEdit>

namespace solbargo {

// Fills FDMemTableClient for this login. A protocol error is reported here and does not reach the
// callers, which judge the result by CT_NUM in the table; other exceptions pass through.
void TFormMain::FetchClient(const QString &login, const QString &password)
{
    try {
        LoadClientTable(FDMemTableClient, serverMethods().Get_ClientArticlesUserNames(login, password));
    } catch (const TDSRestProtocolException &error) {
        ReportRestError(ClientModule2->DSRestConnection1, QStringLiteral("Lecture infos clients erreur"), error);
    }
}

// Signs in in two steps: the server is asked for the customer's row, then the row's MDP is checked
// here against the typed password. Clt, the remembered login and the page change only once both
// have passed.
void TFormMain::Button1Click(QObject *)
{
    FetchClient(Edit1->text(), edtPassword->text());

    const QString account = FDMemTableClient.FieldByName(QStringLiteral("CT_NUM")).AsString();
    if (account.isEmpty())
        return showSignInFailure();
    QString stored = FDMemTableClient.FieldByName(QStringLiteral("MDP")).AsString();
    const bool accepted = passwordAccepted(stored, edtPassword->text());
    // Wiped before the branch, so that a refused sign-in goes through it too.
    wipeText(stored);
    if (!accepted)
        return showSignInFailure();

    Clt = account;
    // The login alone is remembered; the password is not passed on.
    writeRememberedLogin(rememberedLoginPath(), Edit1->text());
    // The login page is never shown again: the password has no reason to stay in it.
    edtPassword->clear();
    ReloadAddrLiv();
    TabControl1->Next();
    restartBanner();
    Anonymous = false;
}

// Serves both an unknown account and a password that does not match, so the message does not tell
// which it was. The fields are emptied once the message is closed, not before.
void TFormMain::showSignInFailure()
{
    dialogs().messageDialog(QStringLiteral("Les identifiants sont éronnés"), MsgDlgType::Error, QMessageBox::Ok,
                            QMessageBox::Ok, [this](QMessageBox::StandardButton button) {
                                if (button != QMessageBox::Ok)
                                    return;
                                Edit1->setFocus();
                                Edit1->clear();
                                edtPassword->clear();
                            });
}

// Enters with the login from the settings. Unlike Button1Click it checks no password here,
// remembers no login, and stays on the page without a message of its own when no account comes
// back.
void TFormMain::Label13Click(QObject *)
{
    FetchClient(m_settings.guestLogin, m_settings.guestPassword);

    const QString account = FDMemTableClient.FieldByName(QStringLiteral("CT_NUM")).AsString();
    if (account.isEmpty())
        return;
    Clt = account;
    Anonymous = true;
    TabControl1->Next();
    restartBanner();
}

} // namespace solbargo
