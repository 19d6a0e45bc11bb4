/*
 * Paints a shared picture clipped to a circle, rectangle or rounded rectangle. The drawing is in a
 * free function that takes any painter, so another widget can show the same shape without holding
 * a PictureShape.
 */
#include "app/widgets/PictureShape.h"

#include <QPainter>
#include <QPainterPath>

namespace solbargo {

PictureShape::PictureShape(Shape shape, Picture picture, QWidget *parent)
    : QWidget(parent), m_shape(shape), m_picture(picture)
{
}

void PictureShape::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paintPictureShape(painter, rect(), m_shape, m_picture, hasFocus());
}

void paintPictureShape(QPainter &painter, const QRect &area, PictureShape::Shape shape, Picture picture, bool focused)
{
    QRectF box = area;
    if (shape == PictureShape::Shape::Circle) {
        const qreal side = qMin(area.width(), area.height());
        // An area of 100 by 60 gives a circle 60 across, starting 20 from the left.
        box = {area.x() + (area.width() - side) / 2, area.y() + (area.height() - side) / 2, side, side};
    }
    // Set before save(), so these hints stay on the caller's painter after the return.
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    QPainterPath outline;
    switch (shape) {
    case PictureShape::Shape::Circle: outline.addEllipse(box); break;
    case PictureShape::Shape::Rectangle: outline.addRect(box); break;
    case PictureShape::Shape::RoundRect: outline.addRoundedRect(box, 8, 8); break;
    }
    painter.save();
    painter.setClipPath(outline);
    const QPixmap &fill = sharedPicture(picture);
    painter.drawPixmap(box, fill, fill.rect());
    // Ends the clip before the outline is drawn, or the outer half of its stroke would be cut off.
    painter.restore();
    if (focused) {
        painter.setPen(QPen(QColor(0x6a, 0xa6, 0xe0), 2));
        painter.drawPath(outline);
    }
}

} // namespace solbargo
