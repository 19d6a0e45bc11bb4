/*
 * Clears a field's focus when Return or Enter is pressed in it, through an event filter that
 * belongs to the field.
 */
#include "app/widgets/FocusOutOnReturn.h"

#include <QKeyEvent>
#include <QWidget>

namespace solbargo {

void FocusOutOnReturn::attach(QWidget *field)
{
    // Once is enough: a field may be prepared again and again.
    if (field->findChild<FocusOutOnReturn *>(QString(), Qt::FindDirectChildrenOnly))
        return;
    field->installEventFilter(new FocusOutOnReturn(field));
}

bool FocusOutOnReturn::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<QKeyEvent *>(event)->key();
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return false;
    static_cast<QWidget *>(watched)->clearFocus();
    // The key stops here, so the field itself does not act on it.
    return true;
}

} // namespace solbargo
