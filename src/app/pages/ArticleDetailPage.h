#pragma once

#include "app/Page.h"
#include "app/pages/PageAnchors.h"
#include "basket/BasketLine.h"

#include <QWidget>

class QFrame;
class QLabel;
class QPushButton;
class QToolButton;

namespace solbargo {

class ActivityIndicator;
class ArticlePhotos;
class ImageView;
class QuantitySpinBox;
struct ArticlePhoto;

// One article with its photo, and the quantity to put in the basket: a new line when it was
// opened from a list, the quantity of its line when opened from the basket. A quantity is a
// whole number from 1 to MaximumQuantity (common/QuantityRule.h); anything else typed is shown refused, and nothing
// is added until it is right.
class ArticleDetailPage final : public QWidget {
    Q_OBJECT

public:
    explicit ArticleDetailPage(QWidget *parent = nullptr);

    // Shows the photo of the article open, or the crossed-out camera when it has none, as
    // soon as it arrives.
    void follow(const ArticlePhotos &photos);
    // The article's texts and quantity, opened from `origin` (from the basket, `basketLine` is
    // the line it shows). The photo is empty, its indicator turning, until it arrives.
    void open(DetailOrigin origin, const BasketLine &article, int basketLine = -1);
    DetailOrigin origin() const { return m_origin; }
    // Leaving the page: no photo, none awaited.
    void close();
    int quantity() const;

signals:
    // Opened from a list: the article with the quantity chosen.
    void addToBasketRequested(const BasketLine &line);
    // Opened from the basket: its line's new quantity.
    void quantityChangeRequested(int basketLine, int quantity);
    void backRequested();
    // A tap on the photo.
    void photoTapped();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    // Which edges each control keeps when the window grows.
    void anchorControls();
    void showStock();
    void quantityTyped();
    void showPhoto(const ArticlePhoto &photo);
    void clearPhoto();

    QFrame *m_detailToolBar;
    QToolButton *m_detailBackButton;
    QPushButton *m_addToBasketButton;
    ImageView *m_articlePhoto;
    ActivityIndicator *m_photoBusyIndicator;
    QFrame *m_articlePanel;
    QLabel *m_referenceLabel;
    QLabel *m_designationLabel;
    QLabel *m_stockLabel;
    QLabel *m_unitPriceLabel;
    QLabel *m_quantityCaptionLabel;
    QuantitySpinBox *m_quantitySpinBox;
    QLabel *m_quantityRefusedLabel;
    BasketLine m_article;
    DetailOrigin m_origin = DetailOrigin::ArticleList;
    int m_basketLine = -1;
    bool m_photoAwaited = false;
    PageAnchors m_anchors{this};
};

} // namespace solbargo
