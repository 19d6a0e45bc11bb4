#pragma once

#include "app/pages/PageAnchors.h"

#include <QWidget>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QToolButton;

namespace solbargo {

class AccountBaskets;
class ActivityIndicator;
class Basket;
class Checkout;
class DeliveryAddresses;
class ItemListView;

// The basket's lines with their totals, the order reference, the delivery address, and the
// buttons that empty the basket or turn it into an order. Its title names the basket and,
// for an account that holds several, opens the choice among them. It shows the basket and
// writes what the user types back into it.
class BasketPage final : public QWidget {
    Q_OBJECT

public:
    BasketPage(Basket &basket, QWidget *parent = nullptr);

    // Names the current basket, and offers the account's others with the ways to make,
    // rename and delete them.
    void follow(AccountBaskets &baskets);
    // Turns its indicator while the basket is checked before an order.
    void follow(const Checkout &checkout);
    // Offers the customer's addresses as they come; the row shows only when there are some.
    void follow(DeliveryAddresses &addresses);
    // The customer's addresses, none chosen.
    void setDeliveryAddresses(const QStringList &entries);
    // The address row is shown only to a customer who has addresses.
    void setAddressRowShown(bool shown);
    bool isAddressRowShown() const;

signals:
    void backRequested();
    void deleteLineRequested(int index);
    void changeQuantityRequested(int index);
    void emptyBasketRequested();
    void orderRequested();
    void quickOrderRequested();
    void basketChosen(qint64 id);
    void newBasketRequested();
    void renameBasketRequested();
    void deleteBasketRequested();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    // Which edges each control keeps when the window grows.
    void anchorControls();
    void showLines();
    // Between the rows shown and the buttons: the list, then the total.
    void placeList();
    void showOrderReference();
    void showDeliveryAddress();
    void showWholeAddress();
    // The basket's address among the customer's, the only one when there is one.
    void chooseKeptAddress();
    void showBasketName();
    void fillBasketMenu();

    Basket &m_basket;
    AccountBaskets *m_baskets = nullptr;
    QFrame *m_basketToolBar;
    QToolButton *m_basketBackButton;
    QToolButton *m_basketNameButton;
    QMenu *m_basketMenu;
    QLabel *m_quickOrderLink;
    QWidget *m_orderReferenceRow;
    QLabel *m_orderReferenceLabel;
    QLineEdit *m_orderReferenceEdit;
    QWidget *m_deliveryAddressRow;
    QLabel *m_deliveryAddressLabel;
    QToolButton *m_clearAddressButton;
    QComboBox *m_deliveryAddressCombo;
    ItemListView *m_basketList;
    QWidget *m_basketButtonRow;
    QPushButton *m_emptyBasketButton;
    QPushButton *m_orderButton;
    QLabel *m_basketTotalLabel;
    QFrame *m_basketStatusBar;
    QLabel *m_basketCountLabel;
    ActivityIndicator *m_checkingIndicator;
    PageAnchors m_anchors{this};
};

} // namespace solbargo
