/*
 * Catches Return and Enter with an event filter that is a child of its field: it is deleted with
 * the field, and a later call finds it again among the children.
 */
#include "app/widgets/ReturnKey.h"

#include <QKeyEvent>
#include <QWidget>

namespace solbargo {

namespace {

class ReturnKeyFilter final : public QObject {
public:
    explicit ReturnKeyFilter(QWidget *field) : QObject(field) { field->installEventFilter(this); }

    std::function<void()> action;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key != Qt::Key_Return && key != Qt::Key_Enter)
            return false;
        action();
        return true;
    }
};

} // namespace

void onReturn(QWidget *field, std::function<void()> action)
{
    ReturnKeyFilter *filter = nullptr;
    for (QObject *child : field->children()) {
        // The filter class has no Q_OBJECT, so qobject_cast cannot tell it apart; dynamic_cast
        // can.
        if ((filter = dynamic_cast<ReturnKeyFilter *>(child)))
            break;
    }
    if (!filter)
        filter = new ReturnKeyFilter(field);
    // The filter reads its action at each key press, so replacing it here is enough.
    filter->action = std::move(action);
}

void focusOutOnReturn(QWidget *field)
{
    onReturn(field, [field] { field->clearFocus(); });
}

} // namespace solbargo
