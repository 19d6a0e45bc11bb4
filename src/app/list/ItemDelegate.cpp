#include "app/list/ItemDelegate.h"

#include "app/list/ItemListModel.h"
#include "app/widgets/ElidedText.h"

#include <QPainter>

namespace solbargo {

ItemDelegate::ItemDelegate(const ItemListModel *model, QObject *parent) : QStyledItemDelegate(parent), m_model(model)
{
}

QSize ItemDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const
{
    return {option.rect.width(), m_model->layout().itemHeight()};
}

const QPixmap &ItemDelegate::scaled(const QPixmap &picture, QSize size, qreal ratio) const
{
    for (const Scaled &entry : m_scaled) {
        if (entry.key == picture.cacheKey() && entry.size == size)
            return entry.pixmap;
    }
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
        const QRectF box = object.rect.translated(cell.topLeft());
        if (object.kind == ItemObject::Kind::Image) {
            const QPixmap *picture = m_model->picture(row, object.slot);
            if (!picture || picture->isNull())
                continue;
            QSizeF target = box.size();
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
        int flags = int(object.alignment);
        if (object.wordWrap)
            flags |= Qt::TextWordWrap;
        const QFontMetrics metrics(font);
        if (object.trimAtCharacter && !box.contains(metrics.boundingRect(box.toRect(), flags, text))) {
            // Too long even when wrapped: one line cut at a character, with an ellipsis.
            const QString cut = metrics.elidedText(text, Qt::ElideRight, qFloor(box.width()));
            painter->drawText(box, flags & ~Qt::TextWordWrap, cut);
        } else {
            painter->drawText(box, flags, elidedToFit(text, metrics, box.toRect(), flags));
        }
    }
    painter->restore();
}

} // namespace solbargo
