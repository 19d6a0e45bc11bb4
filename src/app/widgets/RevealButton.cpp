/*
 * Lays a button over the right end of a line edit and switches the echo mode of that edit. The
 * mouse and Space set m_held around the base class handlers, whose signals do the showing and
 * masking. A click that comes without m_held, from Return or a screen reader, toggles instead.
 */
#include "app/widgets/RevealButton.h"

#include "app/Pictures.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>

namespace solbargo {

RevealButton::RevealButton(QLineEdit *edit, QSize size) : QToolButton(edit), m_edit(edit)
{
    setFixedSize(size);
    setIcon(sharedIcon(Picture::Reveal));
    setIconSize(QSize(qMin(size.width(), size.height()) - 4, qMin(size.width(), size.height()) - 4));
    setCursor(Qt::ArrowCursor);
    // Tab reaches it after its edit; a click leaves the focus in the edit being typed.
    setFocusPolicy(Qt::TabFocus);
    setAccessibleDescription(tr("Espace maintenu : affiche le texte tant que la touche est enfoncée. "
                                "Entrée : affiche le texte, ou le masque à nouveau."));
    QMargins margins = edit->textMargins();
    // Keeps the typed text from running under the button.
    margins.setRight(size.width());
    edit->setTextMargins(margins);
    edit->installEventFilter(this);
    connect(this, &QToolButton::pressed, this, [this] {
        if (m_held)
            reveal(true);
    });
    connect(this, &QToolButton::released, this, [this] {
        if (m_held)
            reveal(false);
    });
    connect(this, &QToolButton::clicked, this, [this] {
        if (!m_held)
            reveal(!m_shownUntilNext);
    });
    // The text shown from the keyboard is masked again once the focus goes elsewhere.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
        if (m_shownUntilNext && now != this && now != m_edit)
            reveal(false);
    });
    place();
}

void RevealButton::reveal(bool shown)
{
    // Only text shown without a hold waits for the next press or a focus change; masking clears
    // the flag in both cases.
    m_shownUntilNext = shown && !m_held;
    m_edit->setEchoMode(shown ? QLineEdit::Normal : QLineEdit::Password);
}

void RevealButton::mousePressEvent(QMouseEvent *event)
{
    m_held = true;
    QToolButton::mousePressEvent(event);
}

void RevealButton::mouseReleaseEvent(QMouseEvent *event)
{
    // The base class emits released and clicked in here, and both must still see m_held. Cleared
    // earlier, it would make released skip the masking and clicked show the text for good.
    QToolButton::mouseReleaseEvent(event);
    m_held = false;
}

void RevealButton::keyPressEvent(QKeyEvent *event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter || event->key() == Qt::Key_Space) {
        event->accept();
        // A key kept down repeats: without this, Return would show and mask the text in turn.
        if (event->isAutoRepeat())
            return;
    }
    if (enter)
        return click();
    if (event->key() == Qt::Key_Space)
        m_held = true;
    QToolButton::keyPressEvent(event);
}

void RevealButton::keyReleaseEvent(QKeyEvent *event)
{
    QToolButton::keyReleaseEvent(event);
    // Repeats also send releases while the key is down; only the real one ends the hold.
    if (event->key() == Qt::Key_Space && !event->isAutoRepeat())
        m_held = false;
}

bool RevealButton::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_edit && event->type() == QEvent::Resize)
        place();
    return false;
}

void RevealButton::place()
{
    // An edit of 200 by 30 with a button of 24 by 24 puts it at 175, 3: one pixel from the right
    // edge, centred in height.
    move(m_edit->width() - width() - 1, (m_edit->height() - height()) / 2);
}

} // namespace solbargo
