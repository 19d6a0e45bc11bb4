#include "app/widgets/NoteLabel.h"

namespace solbargo {

NoteLabel::NoteLabel(QWidget *parent) : QLabel(parent)
{
    setAlignment(Qt::AlignCenter);
    setProperty("note", true);
    // Read by a screen reader as it appears, like a status message.
    setAccessibleName(QStringLiteral("Message"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    hide();
    m_hide.setSingleShot(true);
    m_hide.setInterval(ShownMs);
    connect(&m_hide, &QTimer::timeout, this, &QWidget::hide);
}

void NoteLabel::flash(const QString &text)
{
    setText(text);
    show();
    raise();
    m_hide.start();
}

} // namespace solbargo
