#include "app/widgets/TapFilter.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>

namespace solbargo {

TapFilter::TapFilter(QWidget *widget, Keyboard keyboard) : QObject(widget), m_widget(widget), m_keyboard(keyboard)
{
    widget->installEventFilter(this);
    if (keyboard == Keyboard::Reachable)
        widget->setFocusPolicy(Qt::TabFocus);
}

TapFilter *TapFilter::attach(QWidget *widget, Keyboard keyboard)
{
    return new TapFilter(widget, keyboard);
}

bool TapFilter::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_widget)
        return false;
    const auto type = event->type();
    if (type == QEvent::KeyPress && m_keyboard == Keyboard::Reachable) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key != Qt::Key_Space && key != Qt::Key_Return && key != Qt::Key_Enter)
            return false;
        emit tapped();
        return true;
    }
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease)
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
