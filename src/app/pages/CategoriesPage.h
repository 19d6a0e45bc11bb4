#pragma once

#include "app/pages/PageAnchors.h"
#include "catalogue/Category.h"

#include <QWidget>

class QLabel;
class QLineEdit;
class QVariantAnimation;

namespace solbargo {

class Basket;
class CategoryTile;
class PictureButton;
class PictureShape;

// The nine category tiles under the logo banner, the basket button, and the banner that
// scrolls along the bottom.
class CategoriesPage final : public QWidget {
    Q_OBJECT

public:
    explicit CategoriesPage(QWidget *parent = nullptr);

    // The basket button carries the count of the basket's lines.
    void follow(const Basket &basket);

    // Sizes the tile grid for a window of that outer size, frame included: 20 narrower
    // than the window, as high as the two banners leave.
    void fitGrid(QSize windowOuterSize);
    // The banner enters again from just beyond the right edge of a window that wide and
    // runs until it has left at the left edge, over and over.
    void restartBanner(int windowOuterWidth);
    // The window changed width: a banner started for the former width starts again for this one.
    void fitBanner(int windowOuterWidth);
    // After a sign-out: the words searched by the account that left are gone.
    void forget();
    // How many orders wait for the server, said while there are any.
    void setWaitingOrders(int count);

signals:
    void categoryChosen(Category category);
    void basketRequested();
    void signOutRequested();
    void historyRequested();
    void boughtBeforeRequested();
    void quickOrderRequested();
    // The words typed in the catalogue search field, on Return.
    void catalogueSearchRequested(const QString &typed);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    // Which edges each control keeps when the window grows.
    void anchorControls();
    QWidget *m_header;
    PictureShape *m_logoBanner;
    PictureButton *m_basketButton;
    QLabel *m_signOutLink;
    QLabel *m_historyLink;
    QLabel *m_waitingOrdersLink;
    QLabel *m_boughtBeforeLink;
    QLabel *m_quickOrderLink;
    QLineEdit *m_catalogueSearchEdit;
    QWidget *m_categoryGrid;
    QWidget *m_bannerStrip;
    PictureShape *m_scrollingBanner;
    QVariantAnimation *m_bannerAnimation;
    int m_bannerWindowWidth = 0; // the window's width the banner was last started for
    PageAnchors m_anchors{this};
};

} // namespace solbargo
