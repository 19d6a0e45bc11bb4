// The customer's delivery addresses: fetched on the thread pool after a sign-in, offered
// in the address list of the basket page.

#include "DeliveryAddress.h"
#include "DeliveryAddressFetch.h"
#include "TClientModule2.h"
#include "TFormMain.h"
#include "table/TableLoading.h"

#include <QComboBox>
#include <QLineEdit>
#include <QToolButton>

#include <utility>

namespace solbargo {

void TFormMain::connectAddressHandlers()
{
    onClick(Button9, &TFormMain::Button9Click);
    // The text counts as changed when an entry is chosen, or when typing ends, not at each key.
    const auto changed = [this] { runGuarded([this] { ComboAddrLivChange(ComboAddrLiv); }); };
    connect(ComboAddrLiv, &QComboBox::textActivated, this, changed);
    connect(ComboAddrLiv->lineEdit(), &QLineEdit::textEdited, this, [this] { m_addressTyped = true; });
    connect(ComboAddrLiv->lineEdit(), &QLineEdit::editingFinished, this, [this, changed] {
        if (std::exchange(m_addressTyped, false))
            changed();
    });
}

void TFormMain::ReloadAddrLiv()
{
    TServerMethods1Client *proxy = &serverMethods();
    startTask([this, proxy, account = Clt] { FetchDeliveryAddresses(*proxy, account); });
}

void TFormMain::FetchDeliveryAddresses(TServerMethods1Client &proxy, const QString &account)
{
    DataSetsOutcome outcome = fetchDeliveryAddresses(proxy, account);
    QMetaObject::invokeMethod(
        this, [this, outcome = std::move(outcome)] { completeDeliveryAddresses(outcome); }, Qt::QueuedConnection);
}

void TFormMain::completeDeliveryAddresses(const DataSetsOutcome &outcome)
{
    // Failures other than the server's own error pass silently: the basket works without
    // addresses, and a message about them would come at an unrelated moment.
    if (outcome.failure)
        return;
    if (outcome.serverError) {
        ReportRestError(ClientModule2->DSRestConnection1, QStringLiteral("Lecture F_Livraison erreur"),
                        *outcome.serverError);
    } else {
        try {
            LoadAddressTable(FDMemTableAddrLiv, outcome.result);
        } catch (...) {
            return;
        }
    }
    runGuarded([this] { FillAddressCombo(); });
}

void TFormMain::FillAddressCombo()
{
    ComboAddrLiv->clear();
    ComboAddrLiv->setUpdatesEnabled(false);
    ComboAddrLiv->addItems(addressEntries(FDMemTableAddrLiv));
    ComboAddrLiv->setUpdatesEnabled(true);
    ComboAddrLiv->setCurrentIndex(-1);
}

void TFormMain::ComboAddrLivChange(QObject *)
{
    ComboAddrLiv->lineEdit()->setCursorPosition(1);
}

void TFormMain::Button9Click(QObject *)
{
    ComboAddrLiv->setEditText(QString());
}

} // namespace solbargo
