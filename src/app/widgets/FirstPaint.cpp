/*
 * Runs a function once after a widget's first paint. An event filter owned by the widget waits for
 * that paint, queues the function and then deletes itself.
 */
#include "app/widgets/FirstPaint.h"

#include <QEvent>
#include <QWidget>

namespace solbargo {

namespace {

class FirstPaintWatch final : public QObject {
public:
    FirstPaintWatch(QWidget *widget, std::function<void()> then) : QObject(widget), m_then(std::move(then))
    {
        widget->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            // Removed at once: deleteLater() acts only later, and another paint before then would
            // queue m_then after it was moved from.
            watched->removeEventFilter(this);
            // After the paint itself, which goes on as if nobody watched.
            QMetaObject::invokeMethod(watched, std::move(m_then), Qt::QueuedConnection);
            deleteLater();
        }
        return false;
    }

private:
    std::function<void()> m_then;
};

} // namespace

void afterFirstPaint(QWidget *widget, std::function<void()> then)
{
    new FirstPaintWatch(widget, std::move(then));
}

} // namespace solbargo
