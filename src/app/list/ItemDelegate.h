#pragma once

#include <QPixmap>
#include <QStyledItemDelegate>

#include <vector>

class QFontMetrics;

namespace solbargo {

class ItemListModel;
struct ItemObject;

// A text object's text as drawn in its box, with the flags it is drawn with: whole when it
// fits (wrapped where the object wraps), else shortened at a word with "…" (at a character
// for a reference that does not fit even wrapped).
struct FittedText {
    QString text;
    int flags;
};
FittedText fitText(const ItemObject &object, const QString &text, const QFontMetrics &metrics);

// Draws each object of an item at its rectangle, from the model's plain values.
class ItemDelegate final : public QStyledItemDelegate {
    Q_OBJECT

public:
    ItemDelegate(const ItemListModel *model, QObject *parent = nullptr);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    const QPixmap &scaled(const QPixmap &picture, QSize size, qreal ratio) const;

    const ItemListModel *m_model;
    // One scaled copy per shared picture and size, so a repaint never rescales.
    struct Scaled {
        qint64 key;
        QSize size;
        QPixmap pixmap;
    };
    mutable std::vector<Scaled> m_scaled;
};

} // namespace solbargo
