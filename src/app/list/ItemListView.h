#pragma once

#include "ItemListModel.h"

#include <QPointF>
#include <QWidget>

#include <functional>

class QListView;
class QModelIndex;

namespace solbargo {

class ItemDelegate;
class SearchBox;

// A list of items drawn from their parts, optionally with a search box above them. A tap
// reports the item and the part under the finger.
class ItemListView final : public QWidget {
    Q_OBJECT

public:
    // Makes, once per search text, the rule that decides whether an item stays shown; an
    // empty rule shows every item.
    using SearchFilter = std::function<ItemListModel::Filter(const QString &searchText)>;

    ItemListView(ItemLayout layout, bool searchVisible, QWidget *parent = nullptr);

    ItemListModel &items() { return *m_model; }
    QListView *view() const { return m_view; }
    SearchBox *searchBox() const { return m_searchBox; }

    void beginUpdate() { m_model->beginUpdate(); }
    void endUpdate() { m_model->endUpdate(); }

    // -1 when nothing is selected; an index outside the shown items selects nothing.
    int selectedIndex() const;
    void setSelectedIndex(int index);
    ListItem selected();

    // The rule applied to the search text; without one, every item stays shown.
    void setSearchFilter(SearchFilter filter);
    // Shows every item again until the search text changes.
    void clearFilter();

signals:
    // `part` is -1 when the tap fell on no part.
    void itemTapped(int itemIndex, QPointF localPos, int part);
    // After the list has applied a changed search text.
    void searchChange();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void applySearch(const QString &text);
    void reportTap(const QModelIndex &index);

    ItemListModel *m_model;
    ItemDelegate *m_delegate;
    QListView *m_view;
    SearchBox *m_searchBox = nullptr;
    SearchFilter m_searchFilter;
    QPointF m_releasePos;
};

} // namespace solbargo
