/*
 * Shortens text to a box by dropping whole words from its end, and paints a label that way. The
 * label works out the shortened text at each paint from its current text, font and size, so there
 * is no stored copy to keep in step.
 */
#include "app/widgets/ElidedText.h"

#include <QFontMetrics>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>

namespace solbargo {

namespace {

bool fits(const QString &text, const QFontMetrics &metrics, const QRect &box, int flags)
{
    // Measured with the flags used for drawing, so that wrapped lines count towards the height.
    const QRect needed = metrics.boundingRect(box, flags, text);
    return needed.width() <= box.width() && needed.height() <= box.height();
}

} // namespace

QString elidedToFit(const QString &text, const QFontMetrics &metrics, const QRect &box, int flags)
{
    if (fits(text, metrics, box, flags))
        return text;
    const QChar ellipsis(0x2026);
    QString shorter = text.trimmed();
    while (true) {
        const qsizetype lastSpace = shorter.lastIndexOf(u' ');
        if (lastSpace <= 0)
            break;
        // "Pommes de terre" is tried as "Pommes de…", then as "Pommes…".
        shorter.truncate(lastSpace);
        // Several blanks in a row would otherwise leave some before the ellipsis.
        while (shorter.endsWith(u' '))
            shorter.chop(1);
        if (fits(shorter + ellipsis, metrics, box, flags))
            return shorter + ellipsis;
    }
    // One word, wider than the box.
    return metrics.elidedText(shorter, Qt::ElideRight, box.width());
}

void ElidedLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    drawFrame(&painter);
    QStyleOption option;
    option.initFrom(this);
    const QRect box = contentsRect();
    const int flags = int(alignment()) | (wordWrap() ? Qt::TextWordWrap : 0);
    style()->drawItemText(&painter, box, flags, option.palette, isEnabled(),
                          elidedToFit(text(), fontMetrics(), box, flags), foregroundRole());
}

} // namespace solbargo
