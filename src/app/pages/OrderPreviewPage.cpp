/*
 * Shows one order as a document, in one of three states: a new order to send, an order already
 * sent, or one waiting for the server. showOrder and showSentOrder first set the labels and
 * buttons for the state, then hand the document to showDocument, which loads the browser plugin on
 * first use. The buttons only emit signals, with the id in m_shownOrderId or the typed address.
 * The busy indicator is shared by sending and printing, each with its own flag.
 */
#include "app/pages/OrderPreviewPage.h"

#include "app/Colours.h"
#include "app/ShownTexts.h"
#include "app/pages/PageBuilding.h"
#include "app/widgets/ActivityIndicator.h"
#include "app/widgets/DocumentViews.h"
#include "app/widgets/PictureButton.h"
#include "app/widgets/ReturnKey.h"
#include "app/widgets/Shadow.h"
#include "app/widgets/TapFilter.h"
#include "basket/Checkout.h"
#include "basket/OrderExport.h"
#include "basket/Reordering.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

namespace solbargo {

using namespace building;

OrderPreviewPage::OrderPreviewPage(const QString &bannerImageUrl, QWidget *parent)
    : QWidget(parent), m_bannerImageUrl(bannerImageUrl)
{
    setObjectName(QStringLiteral("orderPreviewPage"));
    m_previewToolBar = makeToolBar(this, "previewToolBar", {0, 0, 380, 48});
    m_previewTitleLabel = makeLabel(m_previewToolBar, "previewTitleLabel", tr("Email"), {5, 5, 370, 38},
                                    Qt::AlignCenter, {.pixelSize = 24, .bold = true});
    m_previewTitleLabel->setGraphicsEffect(makeShadow(m_previewTitleLabel));
    m_previewBackButton = makeToolButton(m_previewToolBar, "previewBackButton", Picture::Clear, {0, 0, 54, 48});
    m_previewBackButton->setAccessibleName(tr("Retour"));
    connect(m_previewBackButton, &QToolButton::clicked, this, &OrderPreviewPage::backRequested);

    m_senderRow = makeContainer(this, "senderRow", {0, 48, 380, 50});
    m_senderLabel = makeLabel(m_senderRow, "senderLabel", tr("Votre adresse Email"), {0, 3, 130, 44},
                              Qt::AlignLeft | Qt::AlignVCenter, {.bold = true, .colour = colour::Aqua});
    m_senderEmailEdit = named(new QLineEdit(m_senderRow), "senderEmailEdit", {133, 3, 244, 44});
    m_senderEmailEdit->setPlaceholderText(tr("prenom.nom@exemple.fr"));
    m_senderEmailEdit->setAccessibleName(tr("Votre adresse Email"));
    focusOutOnReturn(m_senderEmailEdit);
    // textEdited fires only for the user's own typing. The setText in showOrder and the clear in
    // forget therefore do not come back as an address to keep for the account.
    connect(m_senderEmailEdit, &QLineEdit::textEdited, this, &OrderPreviewPage::senderEdited);
    // In the sender's place for a guest, who cannot send.
    m_signInToSendLink =
        makeLabel(this, "signInToSendLink", tr("Connectez-vous pour envoyer une commande"), {0, 48, 380, 50},
                  Qt::AlignCenter, {.pixelSize = 13, .bold = true, .colour = colour::Aqua, .underline = true});
    m_signInToSendLink->setCursor(Qt::PointingHandCursor);
    m_signInToSendLink->hide();
    connect(TapFilter::attach(m_signInToSendLink), &TapFilter::tapped, this, &OrderPreviewPage::signInRequested);
    // In the sender's place for an order sent earlier: when it went, and ordering it again.
    m_sentOnLabel =
        makeLabel(this, "sentOnLabel", QString(), {5, 48, 140, 50}, Qt::AlignCenter, {.pixelSize = 13, .bold = true});
    m_sentOnLabel->setWordWrap(true);
    m_sentOnLabel->hide();
    m_reorderButton = named(new QPushButton(tr("Commander à nouveau"), this), "reorderButton", {222, 58, 153, 30});
    m_reorderButton->setCursor(Qt::PointingHandCursor);
    m_reorderButton->hide();
    // The id is read when the button is clicked, not when the connection is made, so one
    // connection serves every order shown later. The three buttons below work the same way.
    connect(m_reorderButton, &QPushButton::clicked, this, [this] { emit reorderRequested(m_shownOrderId); });
    m_exportButton = named(new QPushButton(tr("Exporter"), this), "exportButton", {148, 58, 71, 30});
    m_exportButton->setCursor(Qt::PointingHandCursor);
    m_exportButton->hide();
    connect(m_exportButton, &QPushButton::clicked, this, [this] { emit exportRequested(m_shownOrderId); });
    // In their places for an order that waits for the server: back into the basket, or given up.
    m_putBackButton = named(new QPushButton(tr("Remettre au panier"), this), "putBackButton", {222, 58, 153, 30});
    m_putBackButton->hide();
    connect(m_putBackButton, &QPushButton::clicked, this, [this] { emit putBackRequested(m_shownOrderId); });
    m_cancelWaitingButton = named(new QPushButton(tr("Annuler"), this), "cancelWaitingButton", {148, 58, 71, 30});
    m_cancelWaitingButton->hide();
    connect(m_cancelWaitingButton, &QPushButton::clicked, this,
            [this] { emit cancelWaitingRequested(m_shownOrderId); });

    // After the sender field in the keyboard's order, as it is on the way to sending.
    m_sendButton = named(new PictureButton(Picture::PaperPlane, m_previewToolBar), "sendButton", {326, 5, 54, 38});
    m_sendButton->setAccessibleName(tr("Envoyer"));
    connect(m_sendButton, &PictureButton::clicked, this,
            [this] { emit sendOrderRequested(m_senderEmailEdit->text()); });

    m_orderNumberLabel = makeLabel(this, "orderNumberLabel", QString(), {5, 98, 370, 22},
                                   Qt::AlignLeft | Qt::AlignVCenter, {.bold = true, .colour = colour::Aqua});
    m_previewArea = makeContainer(this, "previewArea", {0, 120, 380, 520});
    m_sendingBusyIndicator = named(new ActivityIndicator(this), "sendingBusyIndicator", {119, 200, 142, 150});
    m_sendingBusyIndicator->hide();
    anchorControls();
}

void OrderPreviewPage::anchorControls()
{
    using A = PageAnchors::Across;
    using D = PageAnchors::Down;
    // The document takes the room; the buttons of a sent order keep the right margin.
    m_anchors.add(m_previewToolBar, A::Stretch);
    m_anchors.add(m_previewTitleLabel, A::Stretch);
    m_anchors.add(m_sendButton, A::Right);
    m_anchors.add(m_senderRow, A::Stretch);
    m_anchors.add(m_senderEmailEdit, A::Stretch);
    m_anchors.add(m_signInToSendLink, A::Stretch);
    // All four move together, which keeps the gap between the pair: 148 + 71 = 219, then 222.
    m_anchors.add({m_reorderButton, m_exportButton, m_putBackButton, m_cancelWaitingButton}, A::Right);
    m_anchors.add(m_orderNumberLabel, A::Stretch);
    m_anchors.add(m_previewArea, A::Stretch, D::Stretch);
    m_anchors.add(m_sendingBusyIndicator, A::Centre, D::Centre);
}

void OrderPreviewPage::resizeEvent(QResizeEvent *)
{
    // The anchors go first: the view fills m_previewArea, so the area must have its new size
    // before its rectangle is read.
    m_anchors.place();
    // The view is not among the anchors because it does not exist until showDocument has made it.
    if (m_orderPreview)
        m_orderPreview->setGeometry(m_previewArea->rect());
}

void OrderPreviewPage::showOrder(const OrderMail &order, bool canSend, const QString &sender,
                                 const QDateTime &keptListsAt)
{
    m_senderEmailEdit->setText(sender);
    // The sender row and the sign-in link occupy the same place, so canSend shows exactly one of
    // them.
    m_sendButton->setVisible(canSend);
    m_senderRow->setVisible(canSend);
    m_signInToSendLink->setVisible(!canSend);
    // The page is reused from one order to the next, so whatever showSentOrder may have shown has
    // to be hidden again.
    m_sentOnLabel->hide();
    m_reorderButton->hide();
    m_putBackButton->hide();
    m_cancelWaitingButton->hide();
    m_exportButton->hide();
    QString number = tr("Commande n° ") + order.number;
    // With no valid time, the default, the label holds the number alone.
    if (keptListsAt.isValid())
        number += tr(" · prix du ") + keptListsAt.toString(tr("dd/MM/yyyy 'à' HH:mm"));
    m_orderNumberLabel->setText(number);
    // Comes last because it may fail: number, sender and send button are already in place, so the
    // order can be sent without its preview.
    showDocument(order.document);
}

// Undoes what showOrder may have shown, then splits on the state: a waiting order can be put back
// or cancelled, any other can be reordered or exported.
void OrderPreviewPage::showSentOrder(const PastOrder &order)
{
    m_sendButton->hide();
    m_senderRow->hide();
    m_signInToSendLink->hide();
    const bool waiting = order.state == PastOrder::State::Waiting;
    const QString moment = order.sentAt.toString(tr("dd/MM/yyyy 'à' HH:mm"));
    QString sentOn = (waiting ? tr("En attente depuis") : shownState(order.state)) + tr(" le ") + moment;
    // The state's text is also used in the middle of a line in the history list, so its first
    // letter is raised here. The string always holds at least " le ", so index 0 exists.
    sentOn[0] = sentOn[0].toUpper();
    m_sentOnLabel->setText(sentOn);
    m_sentOnLabel->show();
    // The buttons send this id, whereas the label shows order.number; the two are separate fields.
    m_shownOrderId = order.id;
    m_reorderButton->setVisible(!waiting);
    m_putBackButton->setVisible(waiting);
    m_cancelWaitingButton->setVisible(waiting);
    m_exportButton->setVisible(!waiting);
    m_orderNumberLabel->setText(tr("Commande n° ") + order.number);
    // The labels above, its number and when it went, are printed with it on its PDF.
    showDocument(printableDocument(order));
}

void OrderPreviewPage::forget()
{
    m_senderEmailEdit->clear();
    m_orderNumberLabel->clear();
    m_shownOrderId = 0;
    // Blanks the view directly instead of calling the page's own showDocument, which would load
    // the browser plugin just to show nothing.
    if (m_documentViews)
        m_documentViews->showDocument(m_orderPreview, QString());
}

// The view is made once and reused: later calls only change its content.
void OrderPreviewPage::showDocument(const QString &document)
{
    if (!m_documentViews) {
        Failure failure;
        m_documentViews = loadDocumentViews(failure);
        // The pointer stays null after a failure, so the next order shown tries to load the plugin
        // again, and previewUnavailable is emitted again if that fails too.
        if (!m_documentViews)
            return emit previewUnavailable(failure);
        m_orderPreview =
            named(m_documentViews->makeView(m_bannerImageUrl, m_previewArea), "orderPreview", m_previewArea->rect());
        // A child made after its parent is on screen stays hidden until it is shown explicitly.
        m_orderPreview->show();
        // Keeps the indicator above the area that now holds the document, or it would turn unseen.
        m_sendingBusyIndicator->raise();
    }
    m_documentViews->showDocument(m_orderPreview, document);
}

void OrderPreviewPage::follow(const Checkout &checkout, const Reordering &reordering)
{
    connect(&checkout, &Checkout::sendingChanged, this, &OrderPreviewPage::setSending);
    connect(&reordering, &Reordering::runningChanged, this, &OrderPreviewPage::setSending);
}

// Both Checkout and Reordering report here, and the flag holds the latest report of either.
void OrderPreviewPage::setSending(bool sending)
{
    m_sending = sending;
    showBusy();
}

void OrderPreviewPage::printToPdf(std::function<void(const QByteArray &pdf)> onPrinted)
{
    // Without a view there is nothing to print: the callback runs at once with an empty array, and
    // neither the button nor the indicator changes.
    if (!m_documentViews)
        return onPrinted({});
    // One print at a time: the browser refuses a second while the first runs.
    m_printing = true;
    m_exportButton->setEnabled(false);
    showBusy();
    m_documentViews->printToPdf(m_orderPreview, [this, onPrinted = std::move(onPrinted)](const QByteArray &pdf) {
        // The page is put back to rest before the callback runs, so whatever the callback does
        // finds the export button enabled and the printing flag down.
        m_printing = false;
        m_exportButton->setEnabled(true);
        showBusy();
        onPrinted(pdf);
    });
}

// Every change of either flag must be followed by this call. If sending ends while a print still
// runs, false || true keeps the indicator turning until the print is done too.
void OrderPreviewPage::showBusy()
{
    m_sendingBusyIndicator->setVisible(m_sending || m_printing);
}

} // namespace solbargo
