#include "app/widgets/PictureButton.h"

#include "app/widgets/PictureShape.h"

#include <QKeyEvent>
#include <QPainter>

namespace solbargo {

PictureButton::PictureButton(Picture picture, QWidget *parent) : QAbstractButton(parent), m_picture(picture)
{
    setCursor(Qt::PointingHandCursor);
}

void PictureButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paintPictureShape(painter, rect(), PictureShape::Shape::Circle, m_picture, hasFocus());
}

void PictureButton::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        return click();
    QAbstractButton::keyPressEvent(event);
}

} // namespace solbargo
