#include "app/widgets/TapFilter.h"

#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QWidget>

namespace solbargo {

namespace {

// What a screen reader is told of a control that a tap works: a link when it is a label (the
// underlined texts), else a button; named by its text unless given a name; pressed by the
// reader's own action as by a tap.
class TappableAccessible final : public QAccessibleWidget {
public:
    TappableAccessible(QWidget *widget, TapFilter *filter)
        : QAccessibleWidget(widget, qobject_cast<QLabel *>(widget) ? QAccessible::Link : QAccessible::Button),
          m_filter(filter)
    {
    }

    QString text(QAccessible::Text t) const override
    {
        const auto *label = qobject_cast<const QLabel *>(widget());
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty() && label)
            return label->text();
        return QAccessibleWidget::text(t);
    }

    QStringList actionNames() const override { return QStringList(pressAction()) + QAccessibleWidget::actionNames(); }

    void doAction(const QString &action) override
    {
        if (action == pressAction())
            emit m_filter->tapped();
        else
            QAccessibleWidget::doAction(action);
    }

private:
    TapFilter *m_filter;
};

QAccessibleInterface *tappableAccessible(const QString &, QObject *object)
{
    auto *widget = qobject_cast<QWidget *>(object);
    auto *filter = widget ? widget->findChild<TapFilter *>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
    return filter && filter->isKeyboardReachable() ? new TappableAccessible(widget, filter) : nullptr;
}

} // namespace

TapFilter::TapFilter(QWidget *widget, Keyboard keyboard) : QObject(widget), m_widget(widget), m_keyboard(keyboard)
{
    widget->installEventFilter(this);
    if (keyboard == Keyboard::Unreachable)
        return;
    widget->setFocusPolicy(Qt::TabFocus);
    // Installed once however often it is asked; the last installed is asked first.
    QAccessible::installFactory(tappableAccessible);
    // A label tells of its text as soon as it is made, which makes what a screen reader reads
    // of it then: that is dropped, so that it is made again as a tappable control.
    if (QAccessibleInterface *made = QAccessible::queryAccessibleInterface(widget))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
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
