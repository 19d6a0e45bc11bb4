/*
 * Shows the current basket and lets the user edit its order reference and delivery address. The
 * Basket object holds the data: controls write to it, its signals call the show methods, and these
 * avoid sending the same value back. Changes to lines and the choice of basket are only requested
 * through signals. The follow() overloads connect the account's baskets, the checkout and the
 * addresses after construction, so the page has to work without them until then. Positions come
 * from the anchors, except the list's, which placeList() fits between the rows and the total.
 */
#include "app/pages/BasketPage.h"

#include "app/Colours.h"
#include "app/ShownTexts.h"
#include "app/list/ItemListView.h"
#include "app/pages/ItemLayouts.h"
#include "app/pages/PageBuilding.h"
#include "app/widgets/ActivityIndicator.h"
#include "app/widgets/ReturnKey.h"
#include "app/widgets/TapFilter.h"
#include "basket/AccountBaskets.h"
#include "basket/Basket.h"
#include "basket/BasketCount.h"
#include "basket/Checkout.h"
#include "basket/DeliveryAddresses.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

namespace solbargo {

using namespace building;

namespace {

// A tooltip of rich text, which Qt breaks into lines instead of one line wider than the window.
QString wrappedToolTip(const QString &text)
{
    // Empty text gives no tooltip rather than an empty paragraph. Escaping matters because the
    // text is read as rich text: an address with "&" or "<" in it would otherwise show wrongly.
    return text.isEmpty() ? QString() : QStringLiteral("<p>") + text.toHtmlEscaped() + QStringLiteral("</p>");
}

QPushButton *makeBasketButton(QWidget *parent, const char *name, const QString &text, int x)
{
    // Only x differs between the two buttons: at 15 and 205 they end at 175 and 365, which leaves
    // 15 pixels on each side of a 380 row.
    auto *button = named(new QPushButton(text, parent), name, {x, 10, 160, 30});
    setTextLook(button, {.pixelSize = 11, .bold = true, .colour = colour::Chartreuse});
    return button;
}

} // namespace

// The basket is kept by reference and must outlive the page.
BasketPage::BasketPage(Basket &basket, QWidget *parent) : QWidget(parent), m_basket(basket)
{
    setObjectName(QStringLiteral("basketPage"));
    m_basketToolBar = makeToolBar(this, "basketToolBar", {0, 0, 380, 40});
    // The basket's name as the page's title; a tap opens the account's other baskets.
    m_basketNameButton = named(new QToolButton(m_basketToolBar), "basketNameButton", {40, 0, 206, 40});
    m_basketNameButton->setProperty("title", true);
    m_basketNameButton->setPopupMode(QToolButton::InstantPopup);
    setTextLook(m_basketNameButton, {.pixelSize = 20, .bold = true});
    // Owned by the button as its child, since setMenu() takes no ownership; showBasketName() can
    // therefore detach it and attach it again.
    m_basketMenu = new QMenu(m_basketNameButton);
    m_basketMenu->setObjectName(QStringLiteral("basketMenu"));
    // Filled each time it opens, so names, line counts and the current mark need no update in
    // between.
    connect(m_basketMenu, &QMenu::aboutToShow, this, &BasketPage::fillBasketMenu);
    m_basketBackButton = makeToolButton(m_basketToolBar, "basketBackButton", Picture::Clear, {0, 0, 40, 40});
    m_basketBackButton->setAccessibleName(tr("Retour"));
    connect(m_basketBackButton, &QToolButton::clicked, this, &BasketPage::backRequested);
    m_quickOrderLink =
        makeLabel(m_basketToolBar, "quickOrderLink", tr("Commande rapide"), {250, 10, 124, 20},
                  Qt::AlignRight | Qt::AlignVCenter, {.bold = true, .colour = colour::Aqua, .underline = true});
    m_quickOrderLink->setCursor(Qt::PointingHandCursor);
    connect(TapFilter::attach(m_quickOrderLink), &TapFilter::tapped, this, &BasketPage::quickOrderRequested);

    const TextLook rowCaption{.pixelSize = 13, .bold = true, .colour = colour::Aqua};
    m_orderReferenceRow = makeContainer(this, "orderReferenceRow", {0, 40, 380, 50});
    m_orderReferenceLabel = makeLabel(m_orderReferenceRow, "orderReferenceLabel", tr("Réf. de commande"),
                                      {5, 3, 130, 44}, Qt::AlignLeft | Qt::AlignVCenter, rowCaption);
    m_orderReferenceEdit = named(new QLineEdit(m_orderReferenceRow), "orderReferenceEdit", {141, 3, 236, 44});
    m_orderReferenceEdit->setPlaceholderText(tr("Votre.Numéro.de.Commande"));
    m_orderReferenceEdit->setAccessibleName(tr("Réf. de commande"));
    setTextLook(m_orderReferenceEdit, {.pixelSize = 13});
    focusOutOnReturn(m_orderReferenceEdit);
    // Each keystroke reaches the basket; its answering signal ends in showOrderReference(), which
    // does nothing when the texts agree.
    connect(m_orderReferenceEdit, &QLineEdit::textChanged, &m_basket, &Basket::setOrderReference);

    m_deliveryAddressRow = makeContainer(this, "deliveryAddressRow", {0, 90, 380, 50});
    m_deliveryAddressLabel = makeLabel(m_deliveryAddressRow, "deliveryAddressLabel", tr("Adresse Livraison"),
                                       {0, 3, 130, 44}, Qt::AlignLeft | Qt::AlignVCenter, rowCaption);
    m_clearAddressButton = makeToolButton(m_deliveryAddressRow, "clearAddressButton", Picture::Clear, {130, 9, 32, 32});
    m_clearAddressButton->setAccessibleName(tr("Effacer l'adresse de livraison"));
    // The combo box is made just below; the lambda reads the member at the click, when it is set.
    // Index -1 goes through currentIndexChanged, so the basket gets -1 and an empty text.
    connect(m_clearAddressButton, &QToolButton::clicked, this, [this] { m_deliveryAddressCombo->setCurrentIndex(-1); });
    // A choice among the customer's addresses, never free text: what is shown is what is sent.
    m_deliveryAddressCombo = named(new QComboBox(m_deliveryAddressRow), "deliveryAddressCombo", {162, 3, 208, 44});
    m_deliveryAddressCombo->setCurrentIndex(-1);
    m_deliveryAddressCombo->setAccessibleName(tr("Adresse de livraison"));
    setTextLook(m_deliveryAddressCombo, {.pixelSize = 13});
    // The list opens as wide as the row, and an address too long for it shows whole in its tooltip.
    m_deliveryAddressCombo->view()->setMinimumWidth(370);
    // Runs for the user's choices and the clear button. Code that only displays an address blocks
    // this signal and has to refresh the tooltip itself.
    connect(m_deliveryAddressCombo, &QComboBox::currentIndexChanged, this, [this](int index) {
        m_basket.setDeliveryAddress(index, m_deliveryAddressCombo->currentText());
        showWholeAddress();
    });

    m_basketList = named(new ItemListView(basketLineLayout(), false, this), "basketList", {0, 140, 380, 428});
    m_basketList->view()->setAccessibleName(tr("Lignes du panier"));
    m_basketList->view()->setAccessibleDescription(tr("Entrée : changer la quantité ; Suppr : supprimer la ligne"));
    // The key acts as a tap on the bin icon, so both ways end in the handler below.
    m_basketList->tapOnKey(Qt::Key_Delete, BasketPart::Delete);
    connect(m_basketList, &ItemListView::itemChosen, this, &BasketPage::changeQuantityRequested);
    connect(m_basketList, &ItemListView::itemTapped, this, [this](int index, QPointF, int part) {
        if (BasketPart(part) == BasketPart::Delete)
            emit deleteLineRequested(index);
        else if (BasketPart(part) == BasketPart::Quantity)
            emit changeQuantityRequested(index);
    });

    m_basketButtonRow = makeContainer(this, "basketButtonRow", {0, 568, 380, 50});
    m_emptyBasketButton = makeBasketButton(m_basketButtonRow, "emptyBasketButton", tr("Vider le panier"), 15);
    connect(m_emptyBasketButton, &QPushButton::clicked, this, &BasketPage::emptyBasketRequested);
    m_orderButton = makeBasketButton(m_basketButtonRow, "orderButton", tr("COMMANDER"), 205);
    connect(m_orderButton, &QPushButton::clicked, this, &BasketPage::orderRequested);

    m_basketTotalLabel =
        makeLabel(this, "basketTotalLabel", QString(), {10, 544, 360, 24}, Qt::AlignRight | Qt::AlignVCenter,
                  {.pixelSize = 13, .bold = true, .colour = colour::Aquamarine});

    m_basketStatusBar = named(new QFrame(this), "basketStatusBar", {0, 618, 380, 22});
    m_basketStatusBar->setProperty("statusbar", true);
    m_basketCountLabel = makeLabel(m_basketStatusBar, "basketCountLabel", QString(), {0, 0, 380, 22}, Qt::AlignCenter);

    // Over the list while its lines are checked against the catalogue.
    m_checkingIndicator = named(new ActivityIndicator(this), "checkingIndicator", {119, 250, 142, 100});
    m_checkingIndicator->hide();

    // The title's menu after the back button, as it reads.
    tabOrder({m_basketBackButton, m_basketNameButton, m_quickOrderLink});
    // The list's first height reaches down to the buttons, over the total; this shortens it before
    // anything is shown.
    placeList();
    connect(&m_basket, &Basket::linesChanged, this, &BasketPage::showLines);
    connect(&m_basket, &Basket::orderReferenceChanged, this, &BasketPage::showOrderReference);
    connect(&m_basket, &Basket::deliveryAddressChanged, this, &BasketPage::showDeliveryAddress);
    connect(&m_basket, &Basket::nameChanged, this, &BasketPage::showBasketName);
    // The basket may already have lines and a name, and its signals tell only of later changes.
    showLines();
    showBasketName();
    anchorControls();
}

void BasketPage::anchorControls()
{
    using A = PageAnchors::Across;
    using D = PageAnchors::Down;
    // The list between the rows and the buttons is placed by placeList.
    m_anchors.add(m_basketToolBar, A::Stretch);
    m_anchors.add(m_basketNameButton, A::Stretch);
    m_anchors.add(m_quickOrderLink, A::Right);
    m_anchors.add(m_orderReferenceRow, A::Stretch);
    m_anchors.add(m_orderReferenceEdit, A::Stretch);
    m_anchors.add(m_deliveryAddressRow, A::Stretch);
    m_anchors.add(m_deliveryAddressCombo, A::Stretch);
    m_anchors.add(m_basketButtonRow, A::Stretch, D::Bottom);
    m_anchors.add(m_orderButton, A::Right);
    m_anchors.add(m_basketTotalLabel, A::Stretch, D::Bottom);
    m_anchors.add(m_basketStatusBar, A::Stretch, D::Bottom);
    m_anchors.add(m_basketCountLabel, A::Stretch);
    m_anchors.add(m_checkingIndicator, A::Centre, D::Centre);
}

void BasketPage::resizeEvent(QResizeEvent *)
{
    // The anchors go first: placeList() reads the button row's new place and width, and
    // showBasketName() the name button's new width.
    m_anchors.place();
    placeList();
    // The name is shortened to the button's new width.
    showBasketName();
}

void BasketPage::follow(AccountBaskets &baskets)
{
    // Kept as a pointer and read again at each resize and each opening of the menu, so the object
    // must outlive the page.
    m_baskets = &baskets;
    // The count is tested because, with nothing offered, chooseKeptAddress() would give the basket
    // index -1 and an empty text.
    connect(&baskets, &AccountBaskets::basketsChanged, this, [this] {
        showBasketName();
        // Another basket shown: its address is found again among those already offered.
        if (m_deliveryAddressCombo->count() > 0)
            chooseKeptAddress();
    });
    showBasketName();
}

void BasketPage::showBasketName()
{
    // Before follow() there is no account, and the name is shown as that of a single basket.
    const bool several = m_baskets && m_baskets->holdsSeveral();
    const QString arrow = several ? QStringLiteral(" ▾") : QString();
    const QFontMetrics metrics(m_basketNameButton->font());
    // The arrow's width is taken off first, so a long name is shortened but the arrow stays whole.
    // With a button of 206 and an arrow of 14, the name gets 206 - 8 - 14 = 184 pixels.
    const int room = m_basketNameButton->width() - 8 - metrics.horizontalAdvance(arrow);
    m_basketNameButton->setText(metrics.elidedText(m_basket.name(), Qt::ElideRight, room) + arrow);
    m_basketNameButton->setToolTip(several ? tr("Changer de panier") : QString());
    // The full name, as the text on the button may be cut.
    m_basketNameButton->setAccessibleName(m_basket.name());
    // With a single basket the button is a plain title: no menu, and no stop for the Tab key.
    // Passing null detaches the menu without deleting it.
    m_basketNameButton->setMenu(several ? m_basketMenu : nullptr);
    m_basketNameButton->setFocusPolicy(several ? Qt::TabFocus : Qt::NoFocus);
}

void BasketPage::fillBasketMenu()
{
    m_basketMenu->clear();
    if (!m_baskets)
        return;
    const std::vector<BasketStore::Entry> baskets = m_baskets->baskets();
    for (const BasketStore::Entry &entry : baskets) {
        // The id is copied into the lambda, because the entry belongs to a local list that is gone
        // when the action is triggered.
        QAction *action = m_basketMenu->addAction(entry.name + QStringLiteral(" (%1)").arg(entry.lineCount), this,
                                                  [this, id = entry.id] { emit basketChosen(id); });
        action->setObjectName(QStringLiteral("basketChoice"));
        action->setCheckable(true);
        action->setChecked(entry.current);
    }
    m_basketMenu->addSeparator();
    const auto addAction = [this](const char *name, const QString &text, void (BasketPage::*signal)()) {
        QAction *action = m_basketMenu->addAction(text, this, signal);
        action->setObjectName(QString::fromLatin1(name));
        return action;
    };
    addAction("newBasketAction", tr("Nouveau panier…"), &BasketPage::newBasketRequested);
    addAction("renameBasketAction", tr("Renommer ce panier…"), &BasketPage::renameBasketRequested);
    // Disabled for the last basket, so that one is always left.
    addAction("deleteBasketAction", tr("Supprimer ce panier…"), &BasketPage::deleteBasketRequested)
        ->setEnabled(baskets.size() > 1);
}

void BasketPage::showLines()
{
    m_basketList->beginUpdate();
    ItemListModel &items = m_basketList->items();
    // The list is rebuilt whole at each change, in the basket's own order. The index sent by
    // changeQuantityRequested and deleteLineRequested is thus the line's position in the basket.
    items.clear();
    const QLocale locale;
    for (const BasketLine &line : m_basket.lines()) {
        ListItem item = items.add();
        item.setText(BasketPart::Designation, line.designation);
        item.setText(BasketPart::Reference, line.reference);
        item.setText(BasketPart::LineTotal, shownExcludingTax(line.total(), locale));
        item.setText(BasketPart::UnitPrice, shownUnitPrice(line.unitPrice, locale));
        item.setText(BasketPart::QuantityText, shownQuantity(line.quantity));
        // An empty text clears the warning for a line within the stock.
        item.setText(BasketPart::BeyondStock, line.beyondStock() ? tr("Au-delà du stock") : QString());
        item.setPicture(BasketPart::Delete, &sharedPicture(Picture::DeleteBin));
        item.setPicture(BasketPart::Quantity, &sharedPicture(Picture::Basket));
    }
    m_basketList->endUpdate();
    m_basketCountLabel->setText(basketCountText(m_basket.count()));
    m_basketTotalLabel->setText(shownBasketTotal(m_basket.total(), locale));
}

void BasketPage::showOrderReference()
{
    // Setting an equal text would move the cursor to the end while the user types in the middle of
    // the reference.
    if (m_orderReferenceEdit->text() != m_basket.orderReference())
        m_orderReferenceEdit->setText(m_basket.orderReference());
}

void BasketPage::showDeliveryAddress()
{
    // Shown, not chosen again: the basket already holds it.
    const QSignalBlocker quiet(m_deliveryAddressCombo);
    m_deliveryAddressCombo->setCurrentIndex(m_basket.deliveryAddressIndex());
    showWholeAddress();
}

void BasketPage::showWholeAddress()
{
    // With no address chosen the current text is empty, which removes the tooltip.
    m_deliveryAddressCombo->setToolTip(wrappedToolTip(m_deliveryAddressCombo->currentText()));
}

void BasketPage::follow(const Checkout &checkout)
{
    connect(&checkout, &Checkout::checkingChanged, m_checkingIndicator, &QWidget::setVisible);
}

void BasketPage::follow(DeliveryAddresses &addresses)
{
    // The entries go in before the row is shown or hidden, so it never appears with the former
    // addresses.
    const auto show = [this, &addresses] {
        setDeliveryAddresses(addresses.entries());
        setAddressRowShown(addresses.count() > 0);
    };
    connect(&addresses, &DeliveryAddresses::changed, this, show);
    // Addresses that came before this call have already sent their signal.
    show();
}

void BasketPage::setDeliveryAddresses(const QStringList &entries)
{
    {
        // Clearing the box and adding to an empty one both move its current index. Unblocked,
        // these moves would overwrite the basket's address before chooseKeptAddress() reads it.
        const QSignalBlocker quiet(m_deliveryAddressCombo);
        m_deliveryAddressCombo->clear();
        m_deliveryAddressCombo->addItems(entries);
        for (int i = 0; i < entries.size(); ++i)
            m_deliveryAddressCombo->setItemData(i, wrappedToolTip(entries[i]), Qt::ToolTipRole);
    }
    chooseKeptAddress();
}

void BasketPage::chooseKeptAddress()
{
    // The address chosen before stays chosen when it is still offered; a single one is
    // chosen at once.
    QStringList entries;
    for (int i = 0; i < m_deliveryAddressCombo->count(); ++i)
        entries << m_deliveryAddressCombo->itemText(i);
    // The address is matched by text, since its position may differ in a new list. Among "Dépôt"
    // and "Chantier", a kept "Chantier" gives 1; a text no longer offered gives -1, no choice. A
    // lone entry gives 0 whatever was kept.
    const int index = entries.size() == 1 ? 0 : int(entries.indexOf(m_basket.deliveryAddressText()));
    {
        const QSignalBlocker quiet(m_deliveryAddressCombo);
        m_deliveryAddressCombo->setCurrentIndex(index);
    }
    // Told directly, and once: the box would emit nothing when the index is unchanged, although
    // the text at that index may be new.
    m_basket.setDeliveryAddress(index, index >= 0 ? entries[index] : QString());
    showWholeAddress();
}

void BasketPage::setAddressRowShown(bool shown)
{
    // Visibility first, as placeList() looks at it to find the last row.
    m_deliveryAddressRow->setVisible(shown);
    placeList();
}

void BasketPage::placeList()
{
    // isHidden() tells whether the row itself was hidden; isVisible() would also be false while
    // the page is not yet shown.
    const QWidget *lastRow = m_deliveryAddressRow->isHidden() ? m_orderReferenceRow : m_deliveryAddressRow;
    // QRect::bottom() is the last pixel inside, hence the 1. At the starting size the address row
    // gives 139 + 1 = 140 and the total starts at 568 - 24 = 544, so the list is 404 high; without
    // the address row it starts at 90 and is 454 high.
    const int top = lastRow->geometry().bottom() + 1;
    const int totalTop = m_basketButtonRow->y() - m_basketTotalLabel->height();
    m_basketList->setGeometry(0, top, m_basketButtonRow->width(), totalTop - top);
    m_basketTotalLabel->move(m_basketTotalLabel->x(), totalTop);
}

bool BasketPage::isAddressRowShown() const
{
    // True even before the page is first shown, for the same reason as in placeList().
    return !m_deliveryAddressRow->isHidden();
}

} // namespace solbargo
