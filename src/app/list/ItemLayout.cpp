#include "app/list/ItemLayout.h"

namespace solbargo {

ItemLayout::ItemLayout(int itemHeight, int fontPixelSize, QList<ItemObject> objects)
    : m_itemHeight(itemHeight), m_objects(std::move(objects)), m_fontPixelSize(fontPixelSize)
{
    for (ItemObject &object : m_objects)
        object.slot = object.kind == ItemObject::Kind::Text ? m_textCount++ : m_pictureCount++;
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
