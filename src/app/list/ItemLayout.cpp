/*
 * Numbers a list's objects by kind, sorts its texts for reading, and finds an object by part or by
 * point. The numbering and the sorting are done once, in the constructor.
 */
#include "app/list/ItemLayout.h"

#include <algorithm>

namespace solbargo {

ItemLayout::ItemLayout(int itemHeight, int fontPixelSize, QList<ItemObject> objects)
    : m_itemHeight(itemHeight), m_objects(std::move(objects)), m_fontPixelSize(fontPixelSize)
{
    // Texts and pictures are counted apart: text, image, text get slots 0, 0, 1.
    for (ItemObject &object : m_objects)
        object.slot = object.kind == ItemObject::Kind::Text ? m_textCount++ : m_pictureCount++;
    for (int at = 0; at < m_objects.size(); ++at) {
        if (m_objects[at].kind == ItemObject::Kind::Text)
            m_readingOrder << at;
    }
    // Tops are compared exactly: a text at top 87, left 198 is read before one at top 88, left
    // 112.
    std::stable_sort(m_readingOrder.begin(), m_readingOrder.end(), [this](int a, int b) {
        const QRectF &first = m_objects[a].rect;
        const QRectF &second = m_objects[b].rect;
        return std::pair(first.top(), first.left()) < std::pair(second.top(), second.left());
    });
}

const ItemObject *ItemLayout::find(int part) const
{
    for (const ItemObject &object : m_objects) {
        if (object.part == part)
            return &object;
    }
    return nullptr;
}

const ItemObject *ItemLayout::objectAt(QPointF pos) const
{
    for (auto it = m_objects.crbegin(); it != m_objects.crend(); ++it) {
        if (it->visible && it->rect.contains(pos))
            return &*it;
    }
    return nullptr;
}

} // namespace solbargo
