#include "app/pages/BoughtBeforePage.h"

#include "app/ShownTexts.h"
#include "app/list/ItemListView.h"
#include "app/list/SearchBox.h"
#include "app/pages/ItemLayouts.h"
#include "app/pages/PageBuilding.h"
#include "app/widgets/ActivityIndicator.h"
#include "basket/BasketLine.h"

#include <QFrame>
#include <QLabel>
#include <QListView>
#include <QToolButton>

namespace solbargo {

using namespace building;

BoughtBeforePage::BoughtBeforePage(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("boughtBeforePage"));
    m_boughtToolBar = makeToolBar(this, "boughtToolBar", {0, 0, 380, 40});
    m_boughtTitleLabel = makeLabel(m_boughtToolBar, "boughtTitleLabel", tr("Déjà commandés"), {0, 0, 380, 40},
                                   Qt::AlignCenter, {.pixelSize = 20, .bold = true});
    m_boughtBackButton = makeToolButton(m_boughtToolBar, "boughtBackButton", Picture::Clear, {0, 0, 40, 40});
    m_boughtBackButton->setAccessibleName(tr("Retour"));
    connect(m_boughtBackButton, &QToolButton::clicked, this, &BoughtBeforePage::backRequested);

    m_boughtList = named(new ItemListView(boughtArticleLayout(), true, this), "boughtList", {0, 40, 380, 600});
    m_boughtList->view()->setAccessibleName(tr("Articles déjà commandés"));
    m_boughtList->searchBox()->setAccessibleName(tr("Rechercher dans la liste"));
    const auto choose = [this](int index) {
        const std::size_t row = std::size_t(m_boughtList->items().storageRow(index));
        if (row < m_articles.size())
            emit articleChosen(m_articles[row].reference);
    };
    connect(m_boughtList, &ItemListView::itemTapped, this, [choose](int index, QPointF, int) { choose(index); });
    connect(m_boughtList, &ItemListView::itemChosen, this, choose);
    m_nothingBoughtLabel = makeLabel(this, "nothingBoughtLabel", tr("Aucun article commandé depuis cet ordinateur"),
                                     {0, 100, 380, 30}, Qt::AlignCenter, {});
    m_nothingBoughtLabel->hide();
    m_lookingIndicator = named(new ActivityIndicator(this), "lookingIndicator", {119, 250, 142, 100});
    m_lookingIndicator->hide();
    anchorControls();
}

void BoughtBeforePage::anchorControls()
{
    using A = PageAnchors::Across;
    using D = PageAnchors::Down;
    m_anchors.add(m_boughtToolBar, A::Stretch);
    m_anchors.add(m_boughtTitleLabel, A::Stretch);
    m_anchors.add(m_boughtList, A::Stretch, D::Stretch);
    m_anchors.add(m_nothingBoughtLabel, A::Stretch);
    m_anchors.add(m_lookingIndicator, A::Centre, D::Centre);
}

void BoughtBeforePage::resizeEvent(QResizeEvent *)
{
    m_anchors.place();
}

void BoughtBeforePage::showArticles(std::vector<BoughtArticle> articles)
{
    m_articles = std::move(articles);
    m_boughtList->beginUpdate();
    ItemListModel &items = m_boughtList->items();
    items.clear();
    const QLocale locale;
    for (const BoughtArticle &article : m_articles) {
        ListItem item = items.add();
        item.setText(BoughtPart::Reference, article.reference);
        item.setText(BoughtPart::Designation, article.designation);
        item.setText(BoughtPart::LastOrder, shownQuantity(article.quantity) + QStringLiteral(" · ")
                                                + shownUnitPrice(article.unitPrice, locale) + tr(" · le ")
                                                + article.orderedAt.toString(QStringLiteral("dd/MM/yyyy")));
        item.setPicture(BoughtPart::Basket, &sharedPicture(Picture::Basket));
    }
    m_boughtList->endUpdate();
    m_nothingBoughtLabel->setVisible(m_articles.empty());
}

void BoughtBeforePage::setLooking(bool looking)
{
    m_lookingIndicator->setVisible(looking);
}

} // namespace solbargo
