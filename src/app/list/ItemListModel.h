#pragma once

#include "app/list/ItemLayout.h"
#include "app/list/ItemStore.h"
#include "app/list/ListItem.h"
#include "app/list/SearchRank.h"
#include "app/list/SearchTexts.h"

#include <QAbstractListModel>

#include <functional>
#include <string_view>
#include <vector>

namespace solbargo {

// The items of one list view. Indexes count the shown items, as a search leaves them;
// the values are plain texts and references to shared pictures.
class ItemListModel final : public QAbstractListModel {
    Q_OBJECT

public:
    using Filter = std::function<bool(const ListItem &)>;
    using Ranking = std::function<SearchRank(const ListItem &)>;

    explicit ItemListModel(ItemLayout layout, QObject *parent = nullptr);

    const ItemLayout &layout() const { return m_layout; }

    int count() const;
    ListItem item(int index);
    // Appends an empty item; while a filter applies it is shown until the filter runs again.
    ListItem add();
    void removeAt(int index);
    void clear();

    // Changes between these two calls reach the view as one reset, painted once.
    void beginUpdate();
    void endUpdate();

    // Shows only the items the filter keeps; an empty filter shows every item. Within the
    // shown items, the filter looks only at those the previous filter kept (when no text has
    // changed since): for a rule known to keep fewer. The items kept are shown in stored
    // order, or with a ranking, by rank and in stored order within one.
    void setFilter(Filter filter, bool withinShown = false, Ranking ranking = {});

    int storageRow(int index) const;
    const QString &text(int storageRow, int slot) const { return m_store.text(storageRow, slot); }
    // Valid until the next search text is made.
    std::string_view searchText(int storageRow);
    // The line of the search text that holds one text value, by its slot in the layout.
    std::string_view searchText(int storageRow, int textSlot)
    {
        return SearchTexts::line(searchText(storageRow), textSlot);
    }
    // Makes the search texts not made yet of up to `count` items from that storage row on;
    // returns the row after the last one looked at.
    int makeSearchTexts(int fromRow, int count);
    int storedCount() const { return m_store.count(); }
    const QPixmap *picture(int storageRow, int slot) const { return m_store.picture(storageRow, slot); }

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;

private:
    friend class ListItem;

    int slotOf(int part, ItemObject::Kind kind) const;
    int shownIndex(int storageRow) const;
    void indexShown();
    void setText(int storageRow, int part, const QString &value);
    void setPicture(int storageRow, int part, const QPixmap *picture);
    void announceChange(int storageRow);
    void checkIndex(int index) const;

    ItemLayout m_layout;
    ItemStore m_store;
    Filter m_filter;
    // Used only while a filter applies: the storage rows kept, in stored order; the same
    // rows in the order shown; and by storage row, where it is shown (-1: hidden).
    std::vector<int> m_kept;
    std::vector<int> m_shown;
    std::vector<int> m_shownAt;
    bool m_textsChangedSinceFilter = false;
    // By storage row: the search text, once made and until a text of the item changes.
    SearchTexts m_searchTexts;
    int m_updates = 0;
};

} // namespace solbargo
