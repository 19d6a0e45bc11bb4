#pragma once

#include "app/list/ItemLayout.h"
#include "app/list/ItemStore.h"
#include "app/list/ListItem.h"
#include "app/list/SearchTexts.h"
#include "app/list/SearchWords.h"

#include <QAbstractListModel>

#include <string_view>
#include <vector>

namespace solbargo {

// The items of one list view. Indexes count the shown items, as a search leaves them;
// the values are plain texts and references to shared pictures.
class ItemListModel final : public QAbstractListModel {
    Q_OBJECT

public:
    explicit ItemListModel(ItemLayout layout, QObject *parent = nullptr);

    const ItemLayout &layout() const { return m_layout; }

    int count() const { return m_filtered ? static_cast<int>(m_shown.size()) : m_store.count(); }
    ListItem item(int index);
    // Appends an empty item; while a filter applies it is shown until the filter runs again.
    ListItem add();
    // Appends `count` items, each given to `fill` with its number from 0, reaching the view as
    // one insertion: a long list grows a slice at a time without a reset per slice.
    template <typename Fill> void addRows(int count, const Fill &fill)
    {
        if (count <= 0)
            return;
        const bool announce = m_updates == 0;
        if (announce)
            beginInsertRows({}, this->count(), this->count() + count - 1);
        ++m_updates;
        for (int i = 0; i < count; ++i)
            fill(add(), i);
        --m_updates;
        if (announce)
            endInsertRows();
    }
    void removeAt(int index);
    void clear();

    // Changes between these two calls reach the view as one reset, painted once.
    void beginUpdate();
    void endUpdate();

    // Shows only the items that hold every word, in stored order, or ranked (SearchRank, in
    // stored order within one rank) once the parts to rank by are set. `withinShown` looks
    // only at the items the previous search kept (when no text has changed since): for words
    // known to keep fewer.
    void search(const SearchWords &words, bool withinShown = false);
    // Shows every item again.
    void showAll();
    void rankSearchBy(int referencePart, int designationPart);

    int storageRow(int index) const;
    const QString &text(int storageRow, int slot) const { return m_store.text(storageRow, slot); }
    // Valid until the next search text is made.
    std::string_view searchText(int storageRow);
    // Makes the search texts not made yet of up to `count` items from that storage row on;
    // returns the row after the last one looked at.
    int makeSearchTexts(int fromRow, int count);
    int storedCount() const { return m_store.count(); }
    const QPixmap *picture(int storageRow, int slot) const { return m_store.picture(storageRow, slot); }

    // The texts the item shows, as a screen reader says them: in reading order, with commas.
    QString readText(int storageRow) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    // The view asks it of every row after each search: without the base's two virtual calls.
    QModelIndex index(int row, int column = 0, const QModelIndex &parent = {}) const override;
    // Qt::AccessibleTextRole: readText().
    QVariant data(const QModelIndex &index, int role) const override;

private:
    friend class ListItem;

    int slotOf(int part, ItemObject::Kind kind) const;
    int shownIndex(int storageRow) const;
    // `keep` gives the rank of a storage row's item, or none to hide it.
    template <typename Keep> void filterRows(const Keep &keep, bool withinShown);
    void indexShown();
    void setText(int storageRow, int part, const QString &value);
    void setPicture(int storageRow, int part, const QPixmap *picture);
    void announceChange(int storageRow);
    void checkIndex(int index) const;

    ItemLayout m_layout;
    ItemStore m_store;
    bool m_filtered = false;
    // Used only while a filter applies: the storage rows kept, in stored order; the same
    // rows in the order shown; and when that is another order, by storage row, where it is
    // shown (-1: hidden).
    std::vector<int> m_kept;
    std::vector<int> m_shown;
    std::vector<int> m_shownAt;
    bool m_textsChangedSinceFilter = false;
    // By storage row: the search text, once made and until a text of the item changes.
    SearchTexts m_searchTexts;
    // The text slots of the reference and the designation when the search ranks, else -1.
    int m_referenceSlot = -1;
    int m_designationSlot = -1;
    int m_updates = 0;
};

} // namespace solbargo
