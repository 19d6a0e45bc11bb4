#pragma once

#include "app/list/ItemListModel.h"
#include "app/list/SearchWords.h"

#include <QHash>
#include <QPointF>
#include <QWidget>

class QLabel;
class QListView;
class QTimer;
class QModelIndex;

namespace solbargo {

class ItemDelegate;
class SearchBox;

// A list of items drawn from their parts, optionally with a search box above them that keeps
// shown the items holding every word typed (SearchWords), with a line saying when none does.
// A tap reports the item and the part under the finger. From the keyboard, Up and Down move
// the selection (from the search box too) and Return chooses the selected item; the list
// scrolls to keep the selection shown; keys given parts tap that part of the selected item.
class ItemListView final : public QWidget {
    Q_OBJECT

public:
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

    // Shows every item again until the search text changes.
    void clearFilter();
    // Orders what the search finds by rank (SearchRank), from the items' reference and
    // designation; without it, the items found keep their order.
    template <typename Part> void rankSearchBy(Part reference, Part designation)
    {
        m_model->rankSearchBy(int(reference), int(designation));
    }
    // The key, pressed on the list without a modifier, taps that part of the selected item:
    // what a finger does on the item, done from the keyboard.
    template <typename Part> void tapOnKey(Qt::Key key, Part part) { m_keyParts.insert(key, int(part)); }

signals:
    // `part` is -1 when the tap fell on no part.
    void itemTapped(int itemIndex, QPointF localPos, int part);
    // Return on the selected item.
    void itemChosen(int itemIndex);
    // After the list has applied a changed search text.
    void searchChange();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void applySearch(const QString &text);
    // Makes the items' search texts a slice at a time while the application is idle, so that
    // the first key typed after a fill finds them made.
    void prepareSearchSlice();
    void reportTap(const QModelIndex &index);

    ItemListModel *m_model;
    ItemDelegate *m_delegate;
    QListView *m_view;
    SearchBox *m_searchBox = nullptr;
    SearchWords m_searchWords;
    QLabel *m_noMatchLabel = nullptr; // with the search box only
    QTimer *m_searchPreparation = nullptr;
    int m_preparedUpTo = 0;
    QPointF m_releasePos;
    QHash<int, int> m_keyParts;
};

} // namespace solbargo
