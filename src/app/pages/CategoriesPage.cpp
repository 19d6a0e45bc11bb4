#include "app/pages/CategoriesPage.h"

#include "app/Colours.h"
#include "app/list/SearchBox.h"
#include "app/pages/CategoryGridSize.h"
#include "app/pages/PageBuilding.h"
#include "app/widgets/CategoryTile.h"
#include "app/widgets/PictureButton.h"
#include "app/widgets/PictureShape.h"
#include "app/widgets/TapFilter.h"
#include "basket/Basket.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVariantAnimation>

namespace solbargo {

using namespace building;

namespace {

constexpr int BannerLoopMs = 10'000;

struct TileDesign {
    Category category;
    const char *name; // of the tile; its picture and caption add "Button" and "Caption"
    Picture picture;
    int captionHeight = 26;
    int captionPixelSize = 0;
};

// In grid reading order.
const TileDesign Tiles[] = {
    {Category::NetworkCable, "networkCableTile", Picture::CategoryNetworkCable},
    {Category::FibreOptics, "fibreOpticsTile", Picture::CategoryFibre},
    {Category::Electrical, "electricalTile", Picture::CategoryElectrical, 32},
    {Category::Audiovisual, "audiovisualTile", Picture::CategoryAudiovisual},
    {Category::Connectivity, "connectivityTile", Picture::CategoryConnectivity},
    {Category::Multimedia, "multimediaTile", Picture::CategoryMultimedia},
    {Category::Network, "networkTile", Picture::CategoryNetwork},
    {Category::VideoSurveillance, "videoSurveillanceTile", Picture::CategoryVideoSurveillance, 26, 11},
    {Category::Others, "othersTile", Picture::CategoryOthers},
};

} // namespace

CategoriesPage::CategoriesPage(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("categoriesPage"));
    m_header = makeContainer(this, "header", {0, 0, 380, 130});
    // The logo banner's sky, across a window wider than the banner.
    m_header->setProperty("logoSky", true);
    m_header->setAttribute(Qt::WA_StyledBackground);
    m_logoBanner = named(new PictureShape(PictureShape::Shape::Rectangle, Picture::LogoSlogan, m_header), "logoBanner",
                         {0, 0, 380, 130});

    m_categoryGrid = makeContainer(this, "categoryGrid", {0, 130, 380, 478});
    auto *grid = new QGridLayout(m_categoryGrid);
    // Each tile keeps 10 clear on its left, right, top and bottom.
    grid->setContentsMargins(10, 10, 10, 10);
    grid->setSpacing(20);
    QList<QWidget *> tiles;
    for (int at = 0; at < int(std::size(Tiles)); ++at) {
        const TileDesign &design = Tiles[at];
        auto *tile =
            new CategoryTile(design.picture, categoryCaption(design.category), design.captionHeight, m_categoryGrid);
        const QString name = QLatin1String(design.name);
        tile->setObjectName(name);
        tile->circle()->setObjectName(name + QStringLiteral("Button"));
        tile->caption()->setObjectName(name + QStringLiteral("Caption"));
        tiles << tile->circle();
        if (design.captionPixelSize > 0)
            setTextLook(tile->caption(), {.pixelSize = design.captionPixelSize, .bold = true});
        grid->addWidget(tile, at / 3, at % 3);
        grid->setRowStretch(at / 3, 1);
        grid->setColumnStretch(at % 3, 1);
        connect(tile, &CategoryTile::tapped, this,
                [this, category = design.category] { emit categoryChosen(category); });
    }

    // Over the logo banner, so it may reach below it.
    m_basketButton = named(new PictureButton(Picture::Basket, this), "basketButton", {328, 92, 40, 40});
    m_basketButton->setAccessibleName(tr("Panier"));
    connect(m_basketButton, &PictureButton::clicked, this, &CategoriesPage::basketRequested);

    // Over the logo banner's top right corner.
    m_signOutLink =
        makeLabel(this, "signOutLink", tr("Se déconnecter"), {250, 6, 124, 20}, Qt::AlignRight | Qt::AlignVCenter,
                  {.bold = true, .colour = colour::Aqua, .underline = true});
    m_signOutLink->setCursor(Qt::PointingHandCursor);
    connect(TapFilter::attach(m_signOutLink), &TapFilter::tapped, this, &CategoriesPage::signOutRequested);
    // Facing it: the articles ordered before.
    m_boughtBeforeLink =
        makeLabel(this, "boughtBeforeLink", tr("Déjà commandés"), {6, 4, 118, 18}, Qt::AlignLeft | Qt::AlignVCenter,
                  {.bold = true, .colour = colour::Aqua, .underline = true});
    m_boughtBeforeLink->setCursor(Qt::PointingHandCursor);
    connect(TapFilter::attach(m_boughtBeforeLink), &TapFilter::tapped, this, &CategoriesPage::boughtBeforeRequested);
    // Beside the basket, below the banner's slogan, one above the other.
    m_historyLink =
        makeLabel(this, "historyLink", tr("Mes commandes"), {196, 93, 128, 18}, Qt::AlignRight | Qt::AlignVCenter,
                  {.bold = true, .colour = colour::Aqua, .underline = true});
    m_historyLink->setCursor(Qt::PointingHandCursor);
    connect(TapFilter::attach(m_historyLink), &TapFilter::tapped, this, &CategoriesPage::historyRequested);
    m_quickOrderLink =
        makeLabel(this, "quickOrderLink", tr("Commande rapide"), {196, 112, 128, 18}, Qt::AlignRight | Qt::AlignVCenter,
                  {.bold = true, .colour = colour::Aqua, .underline = true});
    m_quickOrderLink->setCursor(Qt::PointingHandCursor);
    connect(TapFilter::attach(m_quickOrderLink), &TapFilter::tapped, this, &CategoriesPage::quickOrderRequested);

    // Over the scrolling banner while orders wait for the server: a tap lists them in "Mes
    // commandes". Made after the banner, so drawn over it.
    m_waitingOrdersLink = makeLabel(this, "waitingOrdersLink", QString(), {0, 608, 380, 32}, Qt::AlignCenter,
                                    {.pixelSize = 13, .bold = true, .colour = colour::White, .underline = true});
    m_waitingOrdersLink->setProperty("waiting", true);
    m_waitingOrdersLink->setCursor(Qt::PointingHandCursor);
    m_waitingOrdersLink->hide();
    connect(TapFilter::attach(m_waitingOrdersLink), &TapFilter::tapped, this, &CategoriesPage::historyRequested);

    // Under the logo, on the banner's lower edge: words searched in every category.
    m_catalogueSearchEdit = named(new QLineEdit(this), "catalogueSearchEdit", {8, 100, 188, 26});
    m_catalogueSearchEdit->setPlaceholderText(tr("Rechercher un article"));
    m_catalogueSearchEdit->setAccessibleName(tr("Rechercher un article"));
    showClearButtonOnceTyped(m_catalogueSearchEdit);
    connect(m_catalogueSearchEdit, &QLineEdit::returnPressed, this, [this] {
        if (!m_catalogueSearchEdit->text().trimmed().isEmpty())
            emit catalogueSearchRequested(m_catalogueSearchEdit->text());
    });

    m_bannerStrip = makeContainer(this, "bannerStrip", {0, 608, 380, 32});
    m_scrollingBanner = named(new PictureShape(PictureShape::Shape::Rectangle, Picture::Banner, m_bannerStrip),
                              "scrollingBanner", {0, 0, 380, 32});
    m_bannerAnimation = new QVariantAnimation(m_scrollingBanner);
    m_bannerAnimation->setObjectName(QStringLiteral("bannerAnimation"));
    m_bannerAnimation->setDuration(BannerLoopMs);
    m_bannerAnimation->setLoopCount(-1);
    m_bannerAnimation->setEasingCurve(QEasingCurve::Linear);
    m_bannerAnimation->setStartValue(1085.0);
    m_bannerAnimation->setEndValue(-185.0);
    connect(m_bannerAnimation, &QVariantAnimation::valueChanged, m_scrollingBanner,
            [this](const QVariant &x) { m_scrollingBanner->move(qRound(x.toDouble()), 0); });
    m_bannerAnimation->start();

    // The links along the top, then the row under the logo, the tiles and the waiting orders.
    tabOrder(QList<QWidget *>{m_boughtBeforeLink, m_signOutLink, m_catalogueSearchEdit, m_historyLink, m_quickOrderLink,
                              m_basketButton}
             + tiles + QList<QWidget *>{m_waitingOrdersLink});
    anchorControls();
}

void CategoriesPage::anchorControls()
{
    using A = PageAnchors::Across;
    using D = PageAnchors::Down;
    // The logo in the middle of its band, the links and the basket at its right edge; the grid
    // follows its own rule (fitGrid).
    m_anchors.add(m_header, A::Stretch);
    m_anchors.add(m_logoBanner, A::Centre);
    m_anchors.add({m_basketButton, m_signOutLink, m_historyLink, m_quickOrderLink}, A::Right);
    m_anchors.add(m_waitingOrdersLink, A::Stretch, D::Bottom);
    m_anchors.add(m_bannerStrip, A::Stretch, D::Bottom);
}

void CategoriesPage::resizeEvent(QResizeEvent *)
{
    m_anchors.place();
}

void CategoriesPage::fitGrid(QSize windowOuterSize)
{
    const QSize grid =
        categoryGridSize(windowOuterSize.width(), windowOuterSize.height(), m_header->height(), m_bannerStrip->height())
            .toSize();
    m_categoryGrid->setGeometry((width() - grid.width()) / 2, m_header->height(), grid.width(), grid.height());
}

void CategoriesPage::follow(const Basket &basket)
{
    connect(&basket, &Basket::linesChanged, this, [this, &basket] { m_basketButton->setBadge(basket.count()); });
    m_basketButton->setBadge(basket.count());
}

void CategoriesPage::forget()
{
    m_catalogueSearchEdit->clear();
}

void CategoriesPage::restartBanner(int windowOuterWidth)
{
    m_bannerAnimation->stop();
    m_bannerAnimation->setEndValue(double(-m_scrollingBanner->width()));
    m_bannerAnimation->setStartValue(double(windowOuterWidth + 1));
    m_bannerAnimation->start();
    m_bannerWindowWidth = windowOuterWidth;
}

void CategoriesPage::fitBanner(int windowOuterWidth)
{
    if (m_bannerWindowWidth > 0 && m_bannerWindowWidth != windowOuterWidth)
        restartBanner(windowOuterWidth);
}

void CategoriesPage::setWaitingOrders(int count)
{
    m_waitingOrdersLink->setText(tr("%n commande(s) en attente", nullptr, count));
    m_waitingOrdersLink->setVisible(count > 0);
    m_waitingOrdersLink->raise();
}

} // namespace solbargo
