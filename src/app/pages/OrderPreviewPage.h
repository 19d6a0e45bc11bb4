#pragma once

#include "app/pages/PageAnchors.h"
#include "basket/OrderHistory.h"
#include "basket/OrderMail.h"
#include "server/wire/Failure.h"

#include <QWidget>

#include <functional>

class QFrame;
class QLabel;
class QPushButton;
class QLineEdit;
class QToolButton;

namespace solbargo {

class ActivityIndicator;
class Checkout;
class Reordering;
class DocumentViews;
class PictureButton;

// The purchase order as the sales contact will read it, the customer's e-mail address, and
// the button that sends it. The browser view is made the first time an order is shown.
class OrderPreviewPage final : public QWidget {
    Q_OBJECT

public:
    // The banner's address is the one the preview may fetch from the network.
    explicit OrderPreviewPage(const QString &bannerImageUrl, QWidget *parent = nullptr);

    // The order's number and document, and the sender's address the account used last; a
    // guest sees no send button. `keptListsAt`, when valid, is the time of the kept lists its
    // prices come from, the server being out of reach: said beside the number.
    void showOrder(const OrderMail &order, bool canSend, const QString &sender, const QDateTime &keptListsAt = {});
    // After a sign-out: no order, no address of the account that left.
    void forget();
    // An order sent earlier, as it went, with nothing to send.
    void showSentOrder(const PastOrder &order);
    // The send button's indicator turns while the order is sent or ordered again.
    void follow(const Checkout &checkout, const Reordering &reordering);
    void setSending(bool sending);
    // Prints the order shown as a PDF, the indicator turning meanwhile; `onPrinted` runs with
    // it, or with nothing when it cannot be made (the browser plugin missing among others).
    void printToPdf(std::function<void(const QByteArray &pdf)> onPrinted);

signals:
    void backRequested();
    void sendOrderRequested(const QString &sender);
    // The sender's address as typed, to keep for the account.
    void senderEdited(const QString &sender);
    // A guest who wants to send: the login page, the basket kept.
    void signInRequested();
    // "Commander à nouveau" under an order sent earlier: its lines into the basket.
    void reorderRequested(qint64 orderId);
    // Under an order that waits for the server: its lines back into the basket, or the order
    // given up.
    void putBackRequested(qint64 orderId);
    void cancelWaitingRequested(qint64 orderId);
    // "Exporter" under an order sent earlier: the buyer's own copy, as a PDF or its lines as CSV.
    void exportRequested(qint64 orderId);
    // The browser plugin could not be loaded: the order shows no document but can be sent.
    void previewUnavailable(const Failure &failure);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    // Which edges each control keeps when the window grows.
    void anchorControls();
    void showDocument(const QString &document);
    void showBusy();

    QFrame *m_previewToolBar;
    QToolButton *m_previewBackButton;
    QLabel *m_previewTitleLabel;
    PictureButton *m_sendButton;
    QWidget *m_senderRow;
    QLabel *m_senderLabel;
    QLineEdit *m_senderEmailEdit;
    QLabel *m_signInToSendLink;
    QLabel *m_sentOnLabel;
    QPushButton *m_reorderButton;
    QPushButton *m_putBackButton;
    QPushButton *m_cancelWaitingButton;
    QPushButton *m_exportButton;
    qint64 m_shownOrderId = 0;
    QLabel *m_orderNumberLabel;
    QWidget *m_previewArea;
    QString m_bannerImageUrl;
    DocumentViews *m_documentViews = nullptr;
    QWidget *m_orderPreview = nullptr;
    ActivityIndicator *m_sendingBusyIndicator;
    bool m_sending = false;
    bool m_printing = false;
    PageAnchors m_anchors{this};
};

} // namespace solbargo
