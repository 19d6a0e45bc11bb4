/*
 * Lists the orders already sent and turns a click or Return on a row into orderChosen with that
 * order's id. showOrders refills the list from scratch, orderSummary writes the text of a row, and
 * the id travels with the row as item data. The page keeps no copy of the orders, so the id is all
 * that leaves with the signal.
 */
#include "app/pages/HistoryPage.h"

#include "app/ShownTexts.h"
#include "app/pages/PageBuilding.h"
#include "app/widgets/ReturnKey.h"
#include "common/AmountText.h"

#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QToolButton>

namespace solbargo {

using namespace building;

namespace {

// The click and Return handlers both read the id back under this role, so showOrders must store it
// under the same one.
constexpr int OrderIdRole = Qt::UserRole;

// Gives two lines, and a third only when the order has a basket name or a reference. With both,
// the third reads "Panier « A » · Réf. B"; with one alone, join adds no separator.
QString orderSummary(const PastOrder &order)
{
    QString summary = HistoryPage::tr("N° ") + order.number + u'\n'
                      + order.sentAt.toString(HistoryPage::tr("dd/MM/yyyy 'à' HH:mm")) + QStringLiteral(" · ")
                      + shownBasketTotal(order.total) + QStringLiteral(" · ") + shownState(order.state);
    QStringList origin;
    if (!order.basket.isEmpty())
        origin << HistoryPage::tr("Panier « %1 »").arg(order.basket);
    if (!order.reference.isEmpty())
        origin << HistoryPage::tr("Réf. ") + order.reference;
    if (!origin.isEmpty())
        summary += u'\n' + origin.join(QStringLiteral(" · "));
    return summary;
}

} // namespace

HistoryPage::HistoryPage(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("historyPage"));
    m_historyToolBar = makeToolBar(this, "historyToolBar", {0, 0, 380, 40});
    m_historyTitleLabel = makeLabel(m_historyToolBar, "historyTitleLabel", tr("Mes commandes"), {0, 0, 380, 40},
                                    Qt::AlignCenter, {.pixelSize = 20, .bold = true});
    // Made after the title, which covers the whole bar: the later sibling lies on top and so
    // receives the clicks.
    m_historyBackButton = makeToolButton(m_historyToolBar, "historyBackButton", Picture::Clear, {0, 0, 40, 40});
    m_historyBackButton->setAccessibleName(tr("Retour"));
    connect(m_historyBackButton, &QToolButton::clicked, this, &HistoryPage::backRequested);

    m_pastOrderList = named(new QListWidget(this), "pastOrderList", {0, 40, 380, 600});
    m_pastOrderList->setWordWrap(true);
    m_pastOrderList->setAccessibleName(tr("Commandes"));
    setTextLook(m_pastOrderList, {.pixelSize = 13});
    connect(m_pastOrderList, &QListWidget::itemClicked, this,
            [this](QListWidgetItem *item) { emit orderChosen(item->data(OrderIdRole).toLongLong()); });
    onReturn(m_pastOrderList, [this] {
        // There is no current item in an empty list, and Return then does nothing.
        if (const QListWidgetItem *item = m_pastOrderList->currentItem())
            emit orderChosen(item->data(OrderIdRole).toLongLong());
    });
    m_noOrderLabel = makeLabel(this, "noOrderLabel", tr("Aucune commande envoyée depuis cet ordinateur"),
                               {0, 60, 380, 30}, Qt::AlignCenter, {});
    m_noOrderLabel->hide();
    anchorControls();
}

void HistoryPage::anchorControls()
{
    using A = PageAnchors::Across;
    using D = PageAnchors::Down;
    m_anchors.add(m_historyToolBar, A::Stretch);
    m_anchors.add(m_historyTitleLabel, A::Stretch);
    m_anchors.add(m_pastOrderList, A::Stretch, D::Stretch);
    m_anchors.add(m_noOrderLabel, A::Stretch);
}

void HistoryPage::resizeEvent(QResizeEvent *)
{
    m_anchors.place();
}

void HistoryPage::showOrders(const std::vector<PastOrder> &orders)
{
    // clear() deletes the former items, so no pointer to an item may be kept across a call.
    m_pastOrderList->clear();
    for (const PastOrder &order : orders) {
        // Given the list as its parent, the item appends itself and belongs to the list; the rows
        // keep the order of the vector.
        auto *item = new QListWidgetItem(orderSummary(order), m_pastOrderList);
        item->setData(OrderIdRole, order.id);
    }
    m_noOrderLabel->setVisible(orders.empty());
}

} // namespace solbargo
