/*
 * Paints a round picture as a button, with a count over its corner when there is one. The circle
 * and its focus outline come from paintPictureShape(); the badge is then drawn on top with the
 * same painter.
 */
#include "app/widgets/PictureButton.h"

#include "app/widgets/PictureShape.h"

#include <QKeyEvent>
#include <QPainter>

namespace solbargo {

PictureButton::PictureButton(Picture picture, QWidget *parent) : QAbstractButton(parent), m_picture(picture)
{
    setCursor(Qt::PointingHandCursor);
}

void PictureButton::setBadge(int count)
{
    // The new count is stored and compared with the old one in one step; an unchanged count needs
    // no repaint.
    if (count == std::exchange(m_badge, count))
        return;
    setAccessibleDescription(count > 0 ? QString::number(count) : QString());
    update();
}

void PictureButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paintPictureShape(painter, rect(), PictureShape::Shape::Circle, m_picture, hasFocus());
    if (m_badge <= 0)
        return;
    // Only the drawing stops at 99+; the accessible description gives the exact count.
    const QString count = m_badge > 99 ? QStringLiteral("99+") : QString::number(m_badge);
    QFont font = this->font();
    font.setPixelSize(qMax(9, height() / 4));
    font.setBold(true);
    painter.setFont(font);
    // Never narrower than high: a short count gets a round disc, a longer one a wider pill.
    const int side = qMax(painter.fontMetrics().horizontalAdvance(count) + 6, painter.fontMetrics().height());
    const QRect disc(width() - side, 0, side, painter.fontMetrics().height());
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0xdc, 0x14, 0x3c));
    painter.drawRoundedRect(disc, disc.height() / 2.0, disc.height() / 2.0);
    painter.setPen(Qt::white);
    painter.drawText(disc, Qt::AlignCenter, count);
}

void PictureButton::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        return click();
    QAbstractButton::keyPressEvent(event);
}

} // namespace solbargo
