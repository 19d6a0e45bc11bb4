/*
 * Holds a list's items in stored order and shows them all, or only those a search kept. `m_kept`
 * has the storage rows kept, ascending; `m_shown` has the same rows in the order shown, and
 * `m_shownAt` leads back from storage row to position when that order is not ascending. Views
 * speak in shown positions, while `ListItem` and the setters use storage rows; `storageRow` and
 * `shownIndex` convert between them. Changes made between `beginUpdate` and `endUpdate` reach the
 * views as a single reset.
 */
#include "app/list/ItemListModel.h"

#include "app/list/SearchWords.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace solbargo {

// `m_store` is sized from `m_layout`, not from the moved parameter, so `m_layout` must stay
// declared before it.
ItemListModel::ItemListModel(ItemLayout layout, QObject *parent)
    : QAbstractListModel(parent), m_layout(std::move(layout)), m_store(m_layout.textCount(), m_layout.pictureCount())
{
}

int ItemListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : count();
}

QModelIndex ItemListModel::index(int row, int column, const QModelIndex &parent) const
{
    return row >= 0 && row < count() && column == 0 && !parent.isValid() ? createIndex(row, column) : QModelIndex();
}

QVariant ItemListModel::data(const QModelIndex &index, int role) const
{
    // The display role reads text slot 0, which does not exist in a layout without texts.
    if (!index.isValid() || m_layout.textCount() == 0)
        return {};
    if (role == Qt::AccessibleTextRole)
        return readText(storageRow(index.row()));
    if (role != Qt::DisplayRole)
        return {};
    return m_store.text(storageRow(index.row()), 0);
}

QString ItemListModel::readText(int storageRow) const
{
    QStringList shown;
    for (int at : m_layout.textsInReadingOrder()) {
        const ItemObject &object = m_layout.objects()[at];
        const QString &text = m_store.text(storageRow, object.slot);
        if (object.visible && !text.isEmpty())
            shown << text;
    }
    return shown.join(QStringLiteral(", "));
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

// With `m_shown` at {4, 1}, index 0 gives row 4. The index is not checked here; `item` and
// `removeAt` call `checkIndex` first.
int ItemListModel::storageRow(int index) const
{
    return m_filtered ? m_shown[static_cast<size_t>(index)] : index;
}

// The inverse of `storageRow`, or -1 for an item the search left out.
int ItemListModel::shownIndex(int storageRow) const
{
    if (!m_filtered)
        return storageRow;
    if (!m_shownAt.empty())
        return m_shownAt[static_cast<size_t>(storageRow)];
    // `indexShown` leaves `m_shownAt` empty only when `m_shown` is ascending, which this search
    // needs. With {1, 4, 6}, row 4 gives 1, while row 5 stops at 6 and gives -1.
    const auto it = std::lower_bound(m_shown.begin(), m_shown.end(), storageRow);
    return it != m_shown.end() && *it == storageRow ? static_cast<int>(it - m_shown.begin()) : -1;
}

void ItemListModel::indexShown()
{
    // In stored order (no rank, or all of one), a binary search finds them.
    if (!m_filtered || std::is_sorted(m_shown.begin(), m_shown.end())) {
        m_shownAt.clear();
        return;
    }
    // For five stored items and `m_shown` at {4, 1}, this ends as {-1, 1, -1, -1, 0}.
    m_shownAt.assign(static_cast<size_t>(m_store.count()), -1);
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
    // While a search is on, a new item is shown at the end without being matched against it. Its
    // row is the highest yet, so `m_kept` stays ascending, and `m_shownAt` grows by exactly the
    // entry for that row.
    if (m_filtered) {
        m_kept.push_back(row);
        m_shown.push_back(row);
        if (!m_shownAt.empty())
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
    // Must be read before `m_shown` changes, since the position means another item afterwards.
    const int row = storageRow(index);
    m_store.removeAt(row);
    m_searchTexts.erase(row);
    if (m_filtered) {
        m_shown.erase(m_shown.begin() + index);
        m_kept.erase(std::lower_bound(m_kept.begin(), m_kept.end(), row));
        // The stored rows after the removed one have moved down by one. With `m_kept` {1, 4, 6}
        // and `m_shown` {6, 1, 4}, removing position 2 takes out row 4 and leaves {1, 5} and {5,
        // 1}.
        for (std::vector<int> *rows : {&m_kept, &m_shown})
            for (int &later : *rows)
                later -= later > row ? 1 : 0;
        indexShown();
    }
    if (m_updates == 0)
        endRemoveRows();
}

// A search that is on stays on: items added afterwards still go into `m_kept` and `m_shown`.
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

// Calls may be nested; only the outermost pair resets the views. In between, the other methods
// send no signals of their own.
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

void ItemListModel::showAll()
{
    if (m_updates == 0)
        beginResetModel();
    m_filtered = false;
    m_kept.clear();
    m_shown.clear();
    m_shownAt.clear();
    if (m_updates == 0)
        endResetModel();
}

void ItemListModel::search(const SearchWords &words, bool withinShown)
{
    if (m_referenceSlot < 0) {
        filterRows(
            [this, &words](int row) -> std::optional<SearchRank> {
                // Every match gets the same rank, as there is no reference to rank by, so nothing
                // is set apart by rank.
                if (words.foundIn(searchText(row)))
                    return SearchRank::Other;
                return std::nullopt;
            },
            withinShown);
        return;
    }
    filterRows(
        [this, &words](int row) {
            // Comes before `fields(row)`, because making the search text is also what fills in the
            // ranked fields.
            const std::string_view text = searchText(row);
            return findAndRank(words, text, m_searchTexts.fields(row));
        },
        withinShown);
}

void ItemListModel::rankSearchBy(int referencePart, int designationPart)
{
    m_referenceSlot = slotOf(referencePart, ItemObject::Kind::Text);
    m_designationSlot = slotOf(designationPart, ItemObject::Kind::Text);
    // Those made already lack their ranked fields.
    for (int row = 0; row < m_store.count(); ++row)
        m_searchTexts.forget(row);
}

template <typename Keep> void ItemListModel::filterRows(const Keep &keep, bool withinShown)
{
    if (m_updates == 0)
        beginResetModel();
    // Looking only through `m_kept` is right just while no text has changed and no item was added
    // since the last filter; otherwise an item left out then might match now, so all are looked at
    // again.
    const bool narrowing = withinShown && m_filtered && !m_textsChangedSinceFilter;
    m_filtered = true;
    m_textsChangedSinceFilter = false;
    // The rank of each item kept, in stored order: one look at each item.
    std::vector<SearchRank> ranks;
    // Adds a rank exactly when the row is kept, so `ranks` matches `m_kept` entry for entry, as
    // `orderByRank` is given them.
    const auto kept = [&keep, &ranks](int row) {
        const std::optional<SearchRank> rank = keep(row);
        if (rank)
            ranks.push_back(*rank);
        return rank.has_value();
    };
    if (narrowing) {
        ranks.reserve(m_kept.size());
        std::erase_if(m_kept, [&kept](int row) { return !kept(row); });
    } else {
        m_kept.clear();
        ranks.reserve(static_cast<size_t>(m_store.count()));
        for (int row = 0; row < m_store.count(); ++row) {
            if (kept(row))
                m_kept.push_back(row);
        }
    }
    // A copy is ordered, so that `m_kept` stays ascending for the binary search in `removeAt` and
    // for the next narrowing.
    m_shown = m_kept;
    orderByRank(m_shown, ranks);
    indexShown();
    if (m_updates == 0)
        endResetModel();
}

// Throws when the part is missing or of the other kind. Slots are counted per kind, so a picture's
// slot used for a text would reach an unrelated value.
int ItemListModel::slotOf(int part, ItemObject::Kind kind) const
{
    const ItemObject *object = m_layout.find(part);
    if (!object || object->kind != kind) {
        const char *what = kind == ItemObject::Kind::Text ? "text" : "image";
        throw std::invalid_argument("no " + std::string(what) + " part " + std::to_string(part) + " in this list");
    }
    return object->slot;
}

// Does not run the search again: the item stays shown or left out until the next one. An unknown
// part throws before anything is changed.
void ItemListModel::setText(int storageRow, int part, const QString &value)
{
    m_store.text(storageRow, slotOf(part, ItemObject::Kind::Text)) = value;
    m_searchTexts.forget(storageRow);
    m_textsChangedSinceFilter = true;
    announceChange(storageRow);
}

// Made on first need and kept until `forget`. It covers every text slot, including those of hidden
// objects.
std::string_view ItemListModel::searchText(int storageRow)
{
    if (!m_searchTexts.isMade(storageRow)) {
        std::string folded;
        std::size_t referenceStart = 0, referenceLength = 0, designationStart = 0, designationLength = 0;
        for (int slot = 0; slot < m_layout.textCount(); ++slot) {
            const std::size_t start = folded.size();
            appendFoldedForSearch(folded, m_store.text(storageRow, slot));
            if (slot == m_referenceSlot) {
                referenceStart = start;
                referenceLength = folded.size() - start;
            }
            if (slot == m_designationSlot) {
                designationStart = start;
                designationLength = folded.size() - start;
            }
            // Keeps the end of one text from running into the next, and is not counted in the
            // field lengths. Texts folded to "ab" and "c1" give "ab\nc1\n"; a reference in slot 1
            // then starts at 3 with length 2.
            folded += '\n';
        }
        m_searchTexts.set(storageRow, folded,
                          m_referenceSlot < 0 ? RankedFields{}
                                              : rankedFields(folded, referenceStart, referenceLength, designationStart,
                                                             designationLength));
    }
    return m_searchTexts.get(storageRow);
}

// Lets the texts be made in batches ahead of a search: the result is the `fromRow` of the next
// batch. With 25 items, a call from 20 for 10 stops at 25.
int ItemListModel::makeSearchTexts(int fromRow, int count)
{
    const int end = std::min(m_store.count(), fromRow + count);
    for (int row = fromRow; row < end; ++row)
        searchText(row);
    return end;
}

// Pictures play no part in searching, so the search text is kept and a later search may still
// narrow.
void ItemListModel::setPicture(int storageRow, int part, const QPixmap *picture)
{
    m_store.picture(storageRow, slotOf(part, ItemObject::Kind::Image)) = picture;
    announceChange(storageRow);
}

void ItemListModel::announceChange(int storageRow)
{
    // The reset that ends the update makes the views read everything again.
    if (m_updates > 0)
        return;
    const int shown = shownIndex(storageRow);
    if (shown >= 0)
        emit dataChanged(index(shown), index(shown));
}

// Worked out at each call, as the item holds its storage row: a new search may move it, or give -1
// by leaving it out.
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
