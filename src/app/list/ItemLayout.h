#pragma once

#include <QColor>
#include <QList>
#include <QRectF>
#include <QString>

namespace solbargo {

// One drawable of a list item, addressed by its part: a value of the enum that names the
// parts of one kind of item (ArticlePart, BasketPart).
struct ItemObject {
    enum class Kind : quint8 { Text, Image };

    int part = -1;
    Kind kind = Kind::Text;
    QRectF rect;
    Qt::Alignment alignment = Qt::AlignLeading | Qt::AlignVCenter;
    QColor color;
    QColor backdrop; // text: when valid, drawn on a rounded ground of that colour as wide as the text
    bool bold = false;
    bool wordWrap = false;
    bool trimAtCharacter = false;
    bool visible = true;
    bool stretch = false; // image: fill the box, ignoring the picture's proportions
    int slot = -1; // position among the objects of the same kind, set by ItemLayout
};

// The appearance shared by every item of one list: height, font size and objects.
class ItemLayout {
public:
    ItemLayout(int itemHeight, int fontPixelSize, QList<ItemObject> objects);

    int itemHeight() const { return m_itemHeight; }
    const QList<ItemObject> &objects() const { return m_objects; }
    int textCount() const { return m_textCount; }
    int pictureCount() const { return m_pictureCount; }
    int fontPixelSize() const { return m_fontPixelSize; }
    // Positions in objects() of the texts as a reader meets them: from the top down, then from
    // left to right.
    const QList<int> &textsInReadingOrder() const { return m_readingOrder; }

    // Null when no object is that part.
    const ItemObject *find(int part) const;
    // The visible object a tap at `pos` (item coordinates) lands on: the last drawn wins.
    const ItemObject *objectAt(QPointF pos) const;

private:
    int m_itemHeight;
    QList<ItemObject> m_objects;
    QList<int> m_readingOrder;
    int m_textCount = 0;
    int m_pictureCount = 0;
    int m_fontPixelSize;
};

} // namespace solbargo
