#pragma once

#include <QString>

#include <string_view>

class QPixmap;

namespace solbargo {

class ItemListModel;

// One item of a list, whose values are stored and read by part (an enum value of the
// list's layout). A handle only: it stays valid until items before it are removed.
class ListItem {
public:
    ListItem(ItemListModel *model, int row) : m_model(model), m_row(row) { }

    // Position among the shown items, -1 when the search hides the item.
    int index() const;

    template <typename Part> QString text(Part part) const { return textOf(int(part)); }
    template <typename Part> void setText(Part part, const QString &value) { setTextOf(int(part), value); }
    template <typename Part> const QPixmap *picture(Part part) const { return pictureOf(int(part)); }
    // The picture is referred to, not copied: it must outlive the item.
    template <typename Part> void setPicture(Part part, const QPixmap *picture) { setPictureOf(int(part), picture); }

    // Every text value, one per line, as the search reads them (foldForSearch); made on first
    // use and kept until a text of the item changes. Valid until the next one is made.
    std::string_view searchText() const;

private:
    QString textOf(int part) const;
    void setTextOf(int part, const QString &value);
    const QPixmap *pictureOf(int part) const;
    void setPictureOf(int part, const QPixmap *picture);

    ItemListModel *m_model;
    int m_row;
};

} // namespace solbargo
