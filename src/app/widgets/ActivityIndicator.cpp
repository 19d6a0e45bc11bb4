/*
 * Draws a wheel of fading spokes and turns it one spoke per timer tick. Showing, hiding and
 * enabling or disabling the widget all lead to updateTurning(), which starts or stops the timer.
 * Each tick advances m_step and asks for a repaint, and paintEvent() works out each spoke's
 * brightness from m_step.
 */
#include "app/widgets/ActivityIndicator.h"

#include <QPainter>
#include <QTimerEvent>

namespace solbargo {

namespace {

constexpr int Spokes = 12;
constexpr int StepMs = 80;

} // namespace

ActivityIndicator::ActivityIndicator(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void ActivityIndicator::updateTurning()
{
    if (isEnabled() && isVisible())
        m_timer.start(StepMs, this);
    else
        m_timer.stop();
}

void ActivityIndicator::showEvent(QShowEvent *)
{
    updateTurning();
}

void ActivityIndicator::hideEvent(QHideEvent *)
{
    updateTurning();
}

void ActivityIndicator::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::EnabledChange)
        updateTurning();
    QWidget::changeEvent(event);
}

void ActivityIndicator::timerEvent(QTimerEvent *event)
{
    // A tick of another timer is left to QWidget and must not advance the wheel.
    if (event->timerId() != m_timer.timerId())
        return QWidget::timerEvent(event);
    m_step = (m_step + 1) % Spokes;
    update();
}

void ActivityIndicator::paintEvent(QPaintEvent *)
{
    if (!isEnabled())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // At 40 by 40 the radius is 16 and the pen about 2.7 wide, so the round caps stay inside the
    // widget.
    const qreal radius = qMin(width(), height()) / 2.0 * 0.8;
    painter.translate(width() / 2.0, height() / 2.0);
    QColor colour = palette().color(QPalette::WindowText);
    QPen pen(colour, qMax(2.0, radius / 6), Qt::SolidLine, Qt::RoundCap);
    for (int i = 0; i < Spokes; ++i) {
        // The spoke at the current step is the brightest; the others fade behind it.
        const int age = (m_step - i + Spokes) % Spokes;
        // Age 0 is opaque, age 3 gives 0.75 and age 11 about 0.08, so even the oldest spoke is
        // faintly drawn.
        colour.setAlphaF(1.0 - age / qreal(Spokes));
        pen.setColor(colour);
        painter.setPen(pen);
        painter.save();
        painter.rotate(i * 360.0 / Spokes);
        painter.drawLine(QPointF(0, -radius * 0.5), QPointF(0, -radius));
        painter.restore();
    }
}

} // namespace solbargo
