#include "app/widgets/RevealButton.h"

#include "app/Pictures.h"

#include <QEvent>
#include <QLineEdit>

namespace solbargo {

RevealButton::RevealButton(QLineEdit *edit, QSize size) : QToolButton(edit), m_edit(edit)
{
    setFixedSize(size);
    setIcon(sharedIcon(Picture::Reveal));
    setIconSize(QSize(qMin(size.width(), size.height()) - 4, qMin(size.width(), size.height()) - 4));
    setCursor(Qt::ArrowCursor);
    setFocusPolicy(Qt::NoFocus);
    QMargins margins = edit->textMargins();
    margins.setRight(size.width());
    edit->setTextMargins(margins);
    edit->installEventFilter(this);
    connect(this, &QToolButton::pressed, edit, [edit] { edit->setEchoMode(QLineEdit::Normal); });
    connect(this, &QToolButton::released, edit, [edit] { edit->setEchoMode(QLineEdit::Password); });
    place();
}

bool RevealButton::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_edit && event->type() == QEvent::Resize)
        place();
    return false;
}

void RevealButton::place()
{
    move(m_edit->width() - width() - 1, (m_edit->height() - height()) / 2);
}

} // namespace solbargo
