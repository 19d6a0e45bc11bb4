/*
 * Builds and runs the view of one article, from fixed starting positions that page anchors then
 * adapt to the window. open() stores the article, its origin and its basket line, fills the texts
 * and starts waiting for a photo; the connection made by follow() delivers that photo later, and
 * close() ends the wait. m_article is a working copy whose quantity follows the spin box, so the
 * stock text and the line emitted use the number chosen. The basket is not changed here: the
 * button only emits a signal, picked by m_origin.
 */
#include "app/pages/ArticleDetailPage.h"

#include "app/Colours.h"
#include "app/ShownTexts.h"
#include "app/pages/PageBuilding.h"
#include "app/widgets/ActivityIndicator.h"
#include "app/widgets/ImageView.h"
#include "app/widgets/QuantitySpinBox.h"
#include "app/widgets/ReturnKey.h"
#include "app/widgets/TapFilter.h"
#include "catalogue/ArticlePhotos.h"
#include "common/QuantityRule.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

namespace solbargo {

using namespace building;

ArticleDetailPage::ArticleDetailPage(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("articleDetailPage"));
    m_detailToolBar = makeToolBar(this, "detailToolBar", {0, 0, 380, 40});
    m_detailBackButton = makeToolButton(m_detailToolBar, "detailBackButton", Picture::Clear, {0, 0, 41, 40});
    m_detailBackButton->setAccessibleName(tr("Retour"));
    connect(m_detailBackButton, &QToolButton::clicked, this, &ArticleDetailPage::backRequested);
    m_addToBasketButton =
        named(new QPushButton(tr("AJOUTER AU PANIER"), m_detailToolBar), "addToBasketButton", {224, 0, 146, 40});
    m_addToBasketButton->setProperty("corner", true);
    setTextLook(m_addToBasketButton, {.pixelSize = 13, .bold = true});

    m_articlePhoto = named(new ImageView(this), "articlePhoto", {10, 45, 360, 379});
    connect(TapFilter::attach(m_articlePhoto, TapFilter::Keyboard::Unreachable), &TapFilter::tapped, this,
            &ArticleDetailPage::photoTapped);
    // A child of the photo, so its position is relative to it: (360 - 142) / 2 = 109 centres it
    // across.
    m_photoBusyIndicator = named(new ActivityIndicator(m_articlePhoto), "photoBusyIndicator", {109, 140, 142, 100});
    m_photoBusyIndicator->hide();

    m_articlePanel = named(new QFrame(this), "articlePanel", {10, 429, 360, 211});
    m_articlePanel->setProperty("callout", true);
    const auto centred = [this](const char *name, int y, int height, TextLook look) {
        return makeLabel(m_articlePanel, name, QString(), {0, y, 360, height}, Qt::AlignCenter, look);
    };
    m_referenceLabel = centred("referenceLabel", 32, 22, {.pixelSize = 13, .bold = true, .colour = colour::Yellow});
    m_designationLabel = makeLabel(m_articlePanel, "designationLabel", QString(), {10, 56, 340, 25}, Qt::AlignCenter,
                                   {.pixelSize = 11, .bold = true, .colour = colour::Yellow});
    m_designationLabel->setWordWrap(true);
    m_stockLabel = centred("stockLabel", 88, 22, {.pixelSize = 13, .bold = true, .colour = colour::Antiquewhite});
    m_unitPriceLabel =
        centred("unitPriceLabel", 112, 22, {.pixelSize = 13, .bold = true, .colour = colour::Antiquewhite});
    m_quantityCaptionLabel =
        centred("quantityCaptionLabel", 138, 22, {.pixelSize = 16, .bold = true, .colour = colour::Aquamarine});
    m_quantityCaptionLabel->setText(tr("Quantité"));

    m_quantitySpinBox = named(new QuantitySpinBox(m_articlePanel), "quantitySpinBox", {80, 160, 200, 22});
    // Range and first value are set before valueChanged is connected below, so building the page
    // does not run showStock().
    m_quantitySpinBox->setRange(1, MaximumQuantity);
    m_quantitySpinBox->setValue(1);
    m_quantitySpinBox->setSingleStep(1);
    m_quantitySpinBox->setAlignment(Qt::AlignCenter);
    m_quantitySpinBox->setAccessibleName(tr("Quantité"));
    // Said under the field as soon as what is typed is not a quantity.
    m_quantityRefusedLabel = makeLabel(m_articlePanel, "quantityRefusedLabel", quantityRuleText(), {10, 186, 340, 20},
                                       Qt::AlignCenter, {.bold = true, .colour = colour::Orange});
    m_quantityRefusedLabel->hide();
    connect(m_quantitySpinBox, &QuantitySpinBox::textTyped, this, &ArticleDetailPage::quantityTyped);
    // Also reached from the setValue() in open(), which is why m_article must hold the new article
    // before that call: the quantity would otherwise go into the old one.
    connect(m_quantitySpinBox, &QSpinBox::valueChanged, this, [this](int quantity) {
        m_article.quantity = quantity;
        showStock();
    });
    // Return in the field adds, or changes the line, as the button does.
    onReturn(m_quantitySpinBox, [this] { m_addToBasketButton->click(); });
    connect(m_addToBasketButton, &QPushButton::clicked, this, [this] {
        // QSpinBox::value() keeps the last accepted number while the text is not acceptable, so
        // without this test an emptied field could send the quantity it held before.
        if (!m_quantitySpinBox->hasAcceptableInput())
            return;
        // A basket line is named by its position and gets only a new quantity. From a list the
        // whole article goes out: opened with 1 and stepped up to 4, m_article.quantity is already
        // 4 here.
        if (m_origin == DetailOrigin::Basket)
            emit quantityChangeRequested(m_basketLine, m_quantitySpinBox->value());
        else
            emit addToBasketRequested(m_article);
    });
    // Comes last because it hands over the control pointers, which have no value until the lines
    // above have set them.
    anchorControls();
}

void ArticleDetailPage::anchorControls()
{
    using A = PageAnchors::Across;
    using D = PageAnchors::Down;
    // The photo takes the room; the panel under it stays at the bottom, across the width.
    m_anchors.add(m_detailToolBar, A::Stretch);
    m_anchors.add(m_addToBasketButton, A::Right);
    m_anchors.add(m_articlePhoto, A::Stretch, D::Stretch);
    m_anchors.add(m_photoBusyIndicator, A::Centre, D::Centre);
    m_anchors.add(m_articlePanel, A::Stretch, D::Bottom);
    m_anchors.add({m_referenceLabel, m_designationLabel, m_stockLabel, m_unitPriceLabel, m_quantityCaptionLabel,
                   m_quantityRefusedLabel},
                  A::Stretch);
    m_anchors.add(m_quantitySpinBox, A::Centre);
}

void ArticleDetailPage::resizeEvent(QResizeEvent *)
{
    // The controls sit at explicit positions, so they follow the window only if the anchors are
    // applied at each resize.
    m_anchors.place();
}

void ArticleDetailPage::quantityTyped()
{
    // Disabling the button blocks the Return key too, since click() does nothing on a disabled
    // button.
    const bool taken = m_quantitySpinBox->hasAcceptableInput();
    m_quantityRefusedLabel->setVisible(!taken);
    m_addToBasketButton->setEnabled(taken);
}

void ArticleDetailPage::follow(const ArticlePhotos &photos)
{
    // The reference alone is not enough: m_photoAwaited also drops a photo that comes after
    // close(), or a second one for the article already served.
    connect(&photos, &ArticlePhotos::arrived, this, [this](const QString &reference, const ArticlePhoto &photo) {
        // A photo asked for an article shown earlier is not this one's.
        if (m_photoAwaited && reference == m_article.reference)
            showPhoto(photo);
    });
}

void ArticleDetailPage::open(DetailOrigin origin, const BasketLine &article, int basketLine)
{
    // Everything the slots read is stored before a control is touched, because setValue() below
    // can call back into this object at once.
    m_origin = origin;
    m_basketLine = basketLine;
    m_article = article;
    m_photoAwaited = true;
    clearPhoto();
    m_photoBusyIndicator->show();
    m_referenceLabel->setText(article.reference);
    m_designationLabel->setText(article.designation);
    m_unitPriceLabel->setText(shownUnitPrice(article.unitPrice));
    m_quantitySpinBox->setValue(article.quantity);
    // Needed although valueChanged shows the stock too: when the new article has the quantity
    // already in the box, setValue() emits nothing and the old article's stock would stay.
    showStock();
}

void ArticleDetailPage::showStock()
{
    // The notice is worked out from the whole article, quantity included, so this has to run again
    // after either changes.
    m_stockLabel->setText(shownStock(stockNotice(m_article)));
}

void ArticleDetailPage::showPhoto(const ArticlePhoto &photo)
{
    // The wait ends whatever came, a missing photo included, so the indicator cannot go on turning
    // after an answer.
    m_photoAwaited = false;
    m_photoBusyIndicator->hide();
    // Both tests count: a size of 0 means no photo, and bytes that gave no image leave a null
    // picture. Either way the crossed-out camera is shown.
    const bool shown = photo.size != 0 && !photo.picture.isNull();
    m_articlePhoto->setPicture(shown ? QPixmap::fromImage(photo.picture) : sharedPicture(Picture::CameraCrossed));
}

void ArticleDetailPage::close()
{
    // Cleared first of all, so that a photo still on its way is ignored when it arrives.
    m_photoAwaited = false;
    m_photoBusyIndicator->hide();
    clearPhoto();
}

void ArticleDetailPage::clearPhoto()
{
    m_articlePhoto->setPicture(QPixmap());
}

int ArticleDetailPage::quantity() const
{
    // The last accepted value, which can differ from the text in the field while that text is
    // refused.
    return m_quantitySpinBox->value();
}

} // namespace solbargo
