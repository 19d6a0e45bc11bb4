// The purchase order: built from the basket on "COMMANDER", previewed, and sent by the
// server as a mail.

#include "BasketLine.h"
#include "CustomerRecord.h"
#include "OrderDocument.h"
#include "OrderMail.h"
#include "OrderMoment.h"
#include "TClientModule2.h"
#include "TFormMain.h"
#include "dialogs/MessageDialogs.h"
#include "list/ItemListView.h"
#include "widgets/PictureShape.h"
#include "widgets/TabControl.h"

#include <QComboBox>
#include <QDateTime>
#include <QLineEdit>
#include <QPushButton>
#include <QWebEngineView>

namespace solbargo {

// Needs Button8 and Circle14 to exist already, so it runs after the pages that hold them are
// built.
void TFormMain::connectOrderHandlers()
{
    onClick(Button8, &TFormMain::Button8Click);
    onTap(Circle14, &TFormMain::Circle14Click);
}

// Reads the basket back from the texts of the list's rows, in the order of the list.
std::vector<BasketLine> TFormMain::basketLines()
{
    std::vector<BasketLine> lines;
    ItemListModel &items = ListPanier->items();
    lines.reserve(std::size_t(items.count()));
    for (int i = 0; i < items.count(); ++i) {
        // The texts go in by position, in the order BasketLine takes them, which is not the order
        // of their numbers. Swapping two would still compile and would mix up the columns of the
        // order.
        const ListItem line = items.item(i);
        lines.push_back({line.text(u"Text2"), line.text(u"Text1"), line.text(u"Text3"), line.text(u"Text5"),
                         line.text(u"Text8"), line.text(u"Text4")});
    }
    return lines;
}

void TFormMain::Button8Click(QObject *)
{
    if (ListPanier->items().count() == 0)
        return;
    // The guest may look at the order but gets no picture to tap for sending it: Label13Click sets
    // Anonymous, Button1Click clears it.
    Circle14->setVisible(!Anonymous);

    OrderDocumentInput order;
    order.customer = customerRecordOf(FDMemTableClient);
    // Kept in a member because Circle14Click needs it later, when the customer record read here is
    // gone.
    EmailContact = orderRecipient(order.customer.salesContactEmail, m_settings.orderFallbackRecipient);

    const OrderMoment created = orderMoment(QDateTime::currentDateTime());
    order.bannerImageUrl = m_settings.orderBannerImageUrl;
    order.createdDate = created.date;
    order.createdTime = created.time;
    order.reference = RefCommande->text();
    // isHidden looks at the layout's own state, where isVisible would also be false because a
    // parent is not shown. Without a chosen address, order.delivery keeps its initial value.
    if (!Layout10->isHidden() && !ComboAddrLiv->currentText().isEmpty())
        order.delivery = chosenDeliveryAddress(FDMemTableAddrLiv, ComboAddrLiv->currentIndex());
    order.lines = basketLines();
    EmailContent = orderDocument(order);

    const OrderMoment now = orderMoment(QDateTime::currentDateTime());
    ShowOrderPreview(orderSubject(Clt, now.date, now.time), EmailContent);
}

// Keeps the subject for Circle14Click, brings the mail page forward and loads the content without
// a base address, so that it must carry full addresses for its pictures.
void TFormMain::ShowOrderPreview(const QString &subject, const QString &content)
{
    EmailSubject = subject;
    TabControl1->SetActiveTab(TabItem6);
    WebBrowser1->setHtml(content, QUrl());
}

// Sends the subject, content and recipient that Button8Click left in the members. Nothing is built
// again, so what goes out is the order as previewed.
void TFormMain::Circle14Click(QObject *)
{
    const QString sender = SendFromEdit->text();
    if (!senderAccepted(sender)) {
        dialogs().messageDialog(QStringLiteral("Verifier votre adresse EMail"), MsgDlgType::Error, QMessageBox::Ok,
                                QMessageBox::Ok, {});
        return;
    }
    // A failing call leaves through the guard with its message, and everything stays.
    if (!serverMethods().EmailSmtp(sender, EmailContact, EmailSubject, EmailContent)) {
        dialogs().messageDialog(QStringLiteral("Echec de l'envoie du mail"), MsgDlgType::Error, QMessageBox::Ok,
                                QMessageBox::Ok, {});
        return;
    }
    // Reached only after a successful sending: both failures above return with the basket and
    // reference intact, so the user can try again. Once the list is empty, Button8Click does
    // nothing until something is added.
    RefCommande->clear();
    ComboAddrLiv->setEditText(QString());
    ListPanier->items().clear();
    TabControl1->SetActiveTab(TabItem3);
    dialogs().messageDialog(QStringLiteral("Mail envoyé avec succès"), MsgDlgType::Information, QMessageBox::Ok,
                            QMessageBox::Ok, {});
}

} // namespace solbargo
