#include "app/widgets/PictureShape.h"

#include <QPainter>
#include <QPainterPath>

namespace solbargo {

PictureShape::PictureShape(Shape shape, Picture picture, QWidget *parent)
    : QWidget(parent), m_shape(shape), m_picture(picture)
{
}

QRectF PictureShape::shapeRect() const
{
    if (m_shape != Shape::Circle)
        return rect();
    const qreal side = qMin(width(), height());
    return {(width() - side) / 2, (height() - side) / 2, side, side};
}

void PictureShape::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    const QRectF box = shapeRect();
    QPainterPath outline;
    switch (m_shape) {
    case Shape::Circle: outline.addEllipse(box); break;
    case Shape::Rectangle: outline.addRect(box); break;
    case Shape::RoundRect: outline.addRoundedRect(box, 8, 8); break;
    }
    painter.save();
    painter.setClipPath(outline);
    const QPixmap &fill = picture();
    painter.drawPixmap(box, fill, fill.rect());
    painter.restore();
    // A picture that acts as a button shows when the keyboard is on it.
    if (hasFocus()) {
        painter.setPen(QPen(QColor(0x6a, 0xa6, 0xe0), 2));
        painter.drawPath(outline);
    }
}

} // namespace solbargo
