#include "app/widgets/NoteLabel.h"

namespace solbargo {

NoteLabel::NoteLabel(QWidget *parent) : QLabel(parent)
{
    setAlignment(Qt::AlignCenter);
    setProperty("note", true);
    // Read by a screen reader as it appears, like a status message.
    setAccessibleName(tr("Message"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    hide();
    m_hide.setSingleShot(true);
    m_hide.setInterval(ShownMs);
    connect(&m_hide, &QTimer::timeout, this, &QWidget::hide);
}

void NoteLabel::flash(const QString &text)
{
    setText(text);
    // Its name is what a screen reader says of it: the note itself.
    setAccessibleName(text);
    // As wide as its text, centred where it was placed.
    const int centre = geometry().center().x();
    const int width = qMin(sizeHint().width(), parentWidget() ? parentWidget()->width() - 20 : sizeHint().width());
    setGeometry(centre - width / 2, y(), width, height());
    show();
    raise();
    m_hide.start();
}

} // namespace solbargo
