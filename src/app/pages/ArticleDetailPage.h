#pragma once

#include "basket/BasketLine.h"

#include <QWidget>

class QFrame;
class QLabel;
class QPushButton;
class QToolButton;

namespace solbargo {

class ActivityIndicator;
class ImageView;
class QuantitySpinBox;
struct ArticlePhoto;

// One article with its photo, and the quantity to put in the basket.
class ArticleDetailPage final : public QWidget {
    Q_OBJECT

public:
    explicit ArticleDetailPage(QWidget *parent = nullptr);

    // The article's texts and the quantity; the photo is emptied until showPhoto.
    void showArticle(const BasketLine &article);
    // The photo once it has come, or the crossed-out camera when there is none.
    void showPhoto(const ArticlePhoto &photo);
    void setPhotoLoading(bool loading);
    void clearPhoto();
    int quantity() const;

signals:
    void addToBasketRequested(int quantity);
    void backRequested();
    // A tap on the photo.
    void photoTapped();

private:
    void showStock();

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
    BasketLine m_article;
};

} // namespace solbargo
