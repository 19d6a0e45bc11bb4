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
    return m_filter ? m_shownAt[static_cast<size_t>(storageRow)] : storageRow;
}

void ItemListModel::indexShown()
{
    m_shownAt.assign(m_filter ? static_cast<size_t>(m_store.count()) : 0, -1);
    for (size_t at = 0; at < m_shown.size(); ++at)
        m_shownAt[static_cast<size_t>(m_shown[at])] = static_cast<int>(at);
}

ListItem ItemListModel::add()
{
    const int shown = count();
    if (m_updates == 0)
        beginInsertRows({}, shown, shown);
    const int row = m_store.append();
    m_searchTexts.append();
    m_textsChangedSinceFilter = true;
    if (m_filter) {
        m_kept.push_back(row);
        m_shown.push_back(row);
        m_shownAt.push_back(shown);
    }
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
        m_kept.erase(std::lower_bound(m_kept.begin(), m_kept.end(), row));
        for (std::vector<int> *rows : {&m_kept, &m_shown})
            for (int &later : *rows)
                later -= later > row ? 1 : 0;
        indexShown();
    }
    if (m_updates == 0)
        endRemoveRows();
}

void ItemListModel::clear()
{
    if (m_updates == 0)
        beginResetModel();
    m_store.clear();
    m_kept.clear();
    m_shown.clear();
    m_shownAt.clear();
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

void ItemListModel::setFilter(Filter filter, bool withinShown, Ranking ranking)
{
    if (m_updates == 0)
        beginResetModel();
    const bool narrowing = withinShown && m_filter && filter && !m_textsChangedSinceFilter;
    m_filter = std::move(filter);
    m_textsChangedSinceFilter = false;
    if (narrowing) {
        std::erase_if(m_kept, [this](int row) { return !m_filter(ListItem(this, row)); });
    } else {
        m_kept.clear();
        for (int row = 0; m_filter && row < m_store.count(); ++row) {
            if (m_filter(ListItem(this, row)))
                m_kept.push_back(row);
        }
    }
    m_shown = m_kept;
    if (m_filter && ranking) {
        std::vector<SearchRank> ranks;
        ranks.reserve(m_shown.size());
        for (const int row : m_shown)
            ranks.push_back(ranking(ListItem(this, row)));
        orderByRank(m_shown, ranks);
    }
    indexShown();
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
            const std::size_t start = folded.size();
            appendFoldedForSearch(folded, m_store.text(storageRow, slot));
            // One line per text, whatever the text holds: no word typed holds a blank.
            std::replace(folded.begin() + std::ptrdiff_t(start), folded.end(), '\n', ' ');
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

std::string_view ListItem::searchTextAt(int textSlot) const
{
    return m_model->searchText(m_row, textSlot);
}

} // namespace solbargo
