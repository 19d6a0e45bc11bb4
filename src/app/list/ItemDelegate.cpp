/*
 * Paints one list row from the model's stored values. `paint` turns the view's row into a storage
 * row, then draws the layout's visible objects in list order, so a later one covers an earlier
 * one. Pictures go through `scaled`, which keeps the copies it makes for the next repaint. Texts
 * go through `fitText`, or through `drawOnBackdrop` when the object has a valid backdrop colour.
 */
#include "app/list/ItemDelegate.h"

#include "app/list/ItemLayout.h"
#include "app/list/ItemListModel.h"
#include "app/widgets/ElidedText.h"

#include <QPainter>

namespace solbargo {

namespace {

// A short notice on its own ground, placed in the box as its alignment says.
void drawOnBackdrop(QPainter &painter, const ItemObject &object, const QRectF &box, const QString &text,
                    const QFontMetrics &metrics)
{
    const qreal padding = 6;
    // The text is cut before it is measured, so the ground with its padding on both sides stays
    // within the box width.
    const QString shown = metrics.elidedText(text, Qt::ElideRight, qFloor(box.width() - 2 * padding));
    const qreal width = metrics.horizontalAdvance(shown) + 2 * padding;
    const qreal height = qMin(box.height(), qreal(metrics.height() + 4));
    qreal x = box.x();
    if (object.alignment & Qt::AlignRight)
        x = box.right() - width;
    else if (object.alignment & Qt::AlignHCenter)
        x = box.center().x() - width / 2;
    // Half the height as radius makes the ends round: a ground 18 high gets corners of 9.
    const QRectF ground(x, box.center().y() - height / 2, width, height);
    painter.setPen(Qt::NoPen);
    painter.setBrush(object.backdrop);
    painter.drawRoundedRect(ground, height / 2, height / 2);
    painter.setPen(object.color);
    painter.drawText(ground, Qt::AlignCenter, shown);
}

} // namespace

FittedText fitText(const ItemObject &object, const QString &text, const QFontMetrics &metrics)
{
    const int flags = int(object.alignment) | (object.wordWrap ? Qt::TextWordWrap : 0);
    // Measured in item coordinates; `paint` draws in the same box moved to the cell, so the fit
    // still holds there.
    const QRect box = object.rect.toRect();
    if (object.trimAtCharacter && !box.contains(metrics.boundingRect(box, flags, text))) {
        // Too long even when wrapped: one line cut at a character, with an ellipsis.
        return {metrics.elidedText(text, Qt::ElideRight, box.width()), flags & ~Qt::TextWordWrap};
    }
    return {elidedToFit(text, metrics, box, flags), flags};
}

ItemDelegate::ItemDelegate(const ItemListModel *model, QObject *parent) : QStyledItemDelegate(parent), m_model(model)
{
}

QSize ItemDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const
{
    return {option.rect.width(), m_model->layout().itemHeight()};
}

// The size is in logical pixels. The reference points into `m_scaled`, so it is good only until a
// later call adds an entry.
const QPixmap &ItemDelegate::scaled(const QPixmap &picture, QSize size, qreal ratio) const
{
    for (const Scaled &entry : m_scaled) {
        if (entry.key == picture.cacheKey() && entry.size == size)
            return entry.pixmap;
    }
    // At a ratio of 2, a 50 by 50 target is made 100 by 100 and still drawn as 50 by 50. The
    // caller has already settled the proportions in `size`, so they are not kept a second time
    // here.
    QPixmap pixmap = picture.scaled(size * ratio, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    pixmap.setDevicePixelRatio(ratio);
    m_scaled.push_back({picture.cacheKey(), size, std::move(pixmap)});
    return m_scaled.back().pixmap;
}

void ItemDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const ItemLayout &layout = m_model->layout();
    const int row = m_model->storageRow(index.row());
    const QRect cell = option.rect;

    painter->save();
    if (option.state & QStyle::State_Selected)
        painter->fillRect(cell, option.palette.color(QPalette::Highlight));
    painter->setPen(option.palette.color(QPalette::Mid));
    painter->drawLine(cell.bottomLeft(), cell.bottomRight());

    // The list's own face, at the layout's size.
    QFont fonts[2] = {option.font, option.font};
    fonts[0].setPixelSize(layout.fontPixelSize());
    fonts[1].setPixelSize(layout.fontPixelSize());
    fonts[1].setBold(true);
    const qreal ratio = painter->device()->devicePixelRatioF();
    for (const ItemObject &object : layout.objects()) {
        if (!object.visible)
            continue;
        // Layout rectangles start at the item's own corner; this moves them to where the view put
        // the row.
        const QRectF box = object.rect.translated(cell.topLeft());
        if (object.kind == ItemObject::Kind::Image) {
            const QPixmap *picture = m_model->picture(row, object.slot);
            if (!picture || picture->isNull())
                continue;
            QSizeF target = box.size();
            // A 200 by 100 picture in a 111 by 85 box becomes 111 by 55.5, rounded to 111 by 56,
            // and is then centred with 14.5 above it.
            if (!object.stretch)
                target = QSizeF(picture->size()).scaled(box.size(), Qt::KeepAspectRatio);
            const QSize size = target.toSize();
            if (size.isEmpty())
                continue;
            const QPointF at(box.x() + (box.width() - size.width()) / 2, box.y() + (box.height() - size.height()) / 2);
            painter->drawPixmap(at, scaled(*picture, size, ratio));
            continue;
        }
        const QString &text = m_model->text(row, object.slot);
        if (text.isEmpty())
            continue;
        const QFont &font = fonts[object.bold ? 1 : 0];
        painter->setFont(font);
        painter->setPen(object.color);
        const QFontMetrics metrics(font);
        if (object.backdrop.isValid()) {
            drawOnBackdrop(*painter, object, box, text, metrics);
            continue;
        }
        const FittedText fitted = fitText(object, text, metrics);
        painter->drawText(box, fitted.flags, fitted.text);
    }
    painter->restore();
}

} // namespace solbargo
