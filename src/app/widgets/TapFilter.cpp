#include "TapFilter.h"

#include <QMouseEvent>
#include <QWidget>

namespace solbargo {

TapFilter::TapFilter(QWidget *widget) : QObject(widget), m_widget(widget)
{
    widget->installEventFilter(this);
}

TapFilter *TapFilter::attach(QWidget *widget)
{
    return new TapFilter(widget);
}

bool TapFilter::eventFilter(QObject *watched, QEvent *event)
{
    const auto type = event->type();
    if (watched != m_widget || (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease))
        return false;
    const auto *mouse = static_cast<QMouseEvent *>(event);
    if (mouse->button() != Qt::LeftButton)
        return false;
    if (type == QEvent::MouseButtonPress) {
        m_pressed = true;
    } else {
        const bool tap = m_pressed && m_widget->rect().contains(mouse->position().toPoint());
        m_pressed = false;
        if (tap)
            emit tapped();
    }
    // Taken here, so the release comes back to this widget and not to its parent.
    event->accept();
    return true;
}

} // namespace solbargo
