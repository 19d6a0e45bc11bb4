#pragma once

#include <QString>

class QPixmap;

namespace solbargo {

class ItemListModel;

// One item of a list, whose values are stored and read by object name. A handle only:
// it stays valid until items before it are removed.
class ListItem {
public:
    ListItem(ItemListModel *model, int row) : m_model(model), m_row(row) {}

    // Position among the shown items, -1 when the search hides the item.
    int index() const;

    QString text(QStringView object) const;
    void setText(QStringView object, const QString &value);
    const QPixmap *picture(QStringView object) const;
    // The picture is referred to, not copied: it must outlive the item.
    void setPicture(QStringView object, const QPixmap *picture);

    // Every text value in layout order, for rules that look at all of them.
    int textCount() const;
    const QString &textAt(int slot) const;

private:
    ItemListModel *m_model;
    int m_row;
};

} // namespace solbargo
