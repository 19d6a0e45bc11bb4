#include "app/list/ItemListModel.h"

#include "app/list/SearchWords.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace solbargo {

ItemListModel::ItemListModel(ItemLayout layout, QObject *parent)
    : QAbstractListModel(parent), m_layout(std::move(layout)), m_store(m_layout.textCount(), m_layout.pictureCount())
{
}

int ItemListModel::count() const
{
    return m_filter ? static_cast<int>(m_shown.size()) : m_store.count();
}

int ItemListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : count();
}

QVariant ItemListModel::data(const QModelIndex &index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid() || m_layout.textCount() == 0)
        return {};
    return m_store.text(storageRow(index.row()), 0);
}

void ItemListModel::checkIndex(int index) const
{
    if (index < 0 || index >= count())
        throw std::out_of_range("list index out of bounds (" + std::to_string(index) + ")");
}

ListItem ItemListModel::item(int index)
{
    checkIndex(index);
    return ListItem(this, storageRow(index));
}

int ItemListModel::storageRow(int index) const
{
    return m_filter ? m_shown[static_cast<size_t>(index)] : index;
}

int ItemListModel::shownIndex(int storageRow) const
{
    if (!m_filter)
        return storageRow;
    const auto it = std::lower_bound(m_shown.begin(), m_shown.end(), storageRow);
    return it != m_shown.end() && *it == storageRow ? static_cast<int>(it - m_shown.begin()) : -1;
}

ListItem ItemListModel::add()
{
    const int shown = count();
    if (m_updates == 0)
        beginInsertRows({}, shown, shown);
    const int row = m_store.append();
    m_searchTexts.append();
    m_textsChangedSinceFilter = true;
    if (m_filter)
        m_shown.push_back(row);
    if (m_updates == 0)
        endInsertRows();
    return ListItem(this, row);
}

void ItemListModel::removeAt(int index)
{
    checkIndex(index);
    if (m_updates == 0)
        beginRemoveRows({}, index, index);
    const int row = storageRow(index);
    m_store.removeAt(row);
    m_searchTexts.erase(row);
    if (m_filter) {
        m_shown.erase(m_shown.begin() + index);
        for (auto it = m_shown.begin() + index; it != m_shown.end(); ++it)
            --*it;
    }
    if (m_updates == 0)
        endRemoveRows();
}

void ItemListModel::clear()
{
    if (m_updates == 0)
        beginResetModel();
    m_store.clear();
    m_shown.clear();
    m_searchTexts.clear();
    if (m_updates == 0)
        endResetModel();
}

void ItemListModel::beginUpdate()
{
    if (m_updates++ == 0)
        beginResetModel();
}

void ItemListModel::endUpdate()
{
    if (m_updates > 0 && --m_updates == 0)
        endResetModel();
}

void ItemListModel::setFilter(Filter filter, bool withinShown)
{
    if (m_updates == 0)
        beginResetModel();
    const bool narrowing = withinShown && m_filter && filter && !m_textsChangedSinceFilter;
    m_filter = std::move(filter);
    m_textsChangedSinceFilter = false;
    if (narrowing) {
        std::erase_if(m_shown, [this](int row) { return !m_filter(ListItem(this, row)); });
    } else {
        m_shown.clear();
        for (int row = 0; m_filter && row < m_store.count(); ++row) {
            if (m_filter(ListItem(this, row)))
                m_shown.push_back(row);
        }
    }
    if (m_updates == 0)
        endResetModel();
}

int ItemListModel::slotOf(int part, ItemObject::Kind kind) const
{
    const ItemObject *object = m_layout.find(part);
    if (!object || object->kind != kind) {
        const char *what = kind == ItemObject::Kind::Text ? "text" : "image";
        throw std::invalid_argument("no " + std::string(what) + " part " + std::to_string(part) + " in this list");
    }
    return object->slot;
}

void ItemListModel::setText(int storageRow, int part, const QString &value)
{
    m_store.text(storageRow, slotOf(part, ItemObject::Kind::Text)) = value;
    m_searchTexts.forget(storageRow);
    m_textsChangedSinceFilter = true;
    announceChange(storageRow);
}

std::string_view ItemListModel::searchText(int storageRow)
{
    if (!m_searchTexts.isMade(storageRow)) {
        std::string folded;
        for (int slot = 0; slot < m_layout.textCount(); ++slot) {
            appendFoldedForSearch(folded, m_store.text(storageRow, slot));
            folded += '\n';
        }
        m_searchTexts.set(storageRow, folded);
    }
    return m_searchTexts.get(storageRow);
}

int ItemListModel::makeSearchTexts(int fromRow, int count)
{
    const int end = std::min(m_store.count(), fromRow + count);
    for (int row = fromRow; row < end; ++row)
        searchText(row);
    return end;
}

void ItemListModel::setPicture(int storageRow, int part, const QPixmap *picture)
{
    m_store.picture(storageRow, slotOf(part, ItemObject::Kind::Image)) = picture;
    announceChange(storageRow);
}

void ItemListModel::announceChange(int storageRow)
{
    if (m_updates > 0)
        return;
    const int shown = shownIndex(storageRow);
    if (shown >= 0)
        emit dataChanged(index(shown), index(shown));
}

int ListItem::index() const
{
    return m_model->shownIndex(m_row);
}

QString ListItem::textOf(int part) const
{
    return m_model->m_store.text(m_row, m_model->slotOf(part, ItemObject::Kind::Text));
}

void ListItem::setTextOf(int part, const QString &value)
{
    m_model->setText(m_row, part, value);
}

const QPixmap *ListItem::pictureOf(int part) const
{
    return m_model->m_store.picture(m_row, m_model->slotOf(part, ItemObject::Kind::Image));
}

void ListItem::setPictureOf(int part, const QPixmap *picture)
{
    m_model->setPicture(m_row, part, picture);
}

std::string_view ListItem::searchText() const
{
    return m_model->searchText(m_row);
}

} // namespace solbargo
