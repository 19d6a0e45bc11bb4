/*
 * Keeps a picture and paints it scaled and centred, repainting when it is replaced.
 */
#include "app/widgets/ImageView.h"

#include <QPainter>

namespace solbargo {

ImageView::ImageView(QWidget *parent) : QWidget(parent)
{
}

void ImageView::setPicture(const QPixmap &picture)
{
    m_picture = picture;
    update();
}

void ImageView::paintEvent(QPaintEvent *)
{
    if (m_picture.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // A 200 by 100 picture in a 100 by 100 control becomes 100 by 50, with 25 free above and
    // below.
    const QSizeF size = QSizeF(m_picture.size()).scaled(QSizeF(this->size()), Qt::KeepAspectRatio);
    const QRectF box((width() - size.width()) / 2, (height() - size.height()) / 2, size.width(), size.height());
    painter.drawPixmap(box, m_picture, m_picture.rect());
}

} // namespace solbargo
