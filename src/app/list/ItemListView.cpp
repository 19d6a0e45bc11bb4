/*
 * Joins a QListView to an ItemListModel and turns mouse, keyboard and search input into signals
 * that name a shown item. A changed search text becomes SearchWords, which the model filters by;
 * they are then kept, so that the next text can be compared with them. Meanwhile a zero-interval
 * timer has the model make its search texts in slices, from row 0 again after each reset or
 * insertion. Mouse releases pass the event filter before the view handles them, so their position
 * is known when clicked arrives.
 */
#include "app/list/ItemListView.h"

#include "app/list/ItemDelegate.h"
#include "app/list/SearchBox.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QMouseEvent>
#include <QTimer>

namespace solbargo {

namespace {

constexpr int SearchBoxHeight = 22;
constexpr int NoMatchLineHeight = 40;

} // namespace

// Members are initialised in the order the header declares them: m_model must stay before
// m_delegate, whose constructor takes it.
ItemListView::ItemListView(ItemLayout layout, bool searchVisible, QWidget *parent)
    : QWidget(parent),
      m_model(new ItemListModel(std::move(layout), this)),
      m_delegate(new ItemDelegate(m_model, this)),
      m_view(new QListView(this))
{
    m_view->setObjectName(QStringLiteral("items"));
    m_view->setModel(m_model);
    m_view->setItemDelegate(m_delegate);
    // The view measures one item and uses that size for the others, so a layout must give its
    // items one common size.
    m_view->setUniformItemSizes(true);
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    m_view->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Mouse events go to the viewport and keys to the view itself, so the filter is needed on
    // both.
    m_view->viewport()->installEventFilter(this);
    m_view->installEventFilter(this);
    connect(m_view, &QAbstractItemView::clicked, this, &ItemListView::reportTap);

    if (searchVisible) {
        m_searchBox = new SearchBox(this);
        m_searchBox->setObjectName(QStringLiteral("searchEdit"));
        m_searchBox->installEventFilter(this);
        // Above the list, so before it for Tab and for a screen reader.
        setTabOrder(m_searchBox, m_view);
        m_searchBox->lower();
        connect(m_searchBox, &QLineEdit::textChanged, this, &ItemListView::applySearch);
        m_searchPreparation = new QTimer(this);
        m_searchPreparation->setInterval(0);
        connect(m_searchPreparation, &QTimer::timeout, this, &ItemListView::prepareSearchSlice);
        // Starting over is cheap for rows whose text is already made: makeSearchTexts() passes
        // over them.
        const auto prepareFromStart = [this] {
            m_preparedUpTo = 0;
            m_searchPreparation->start();
        };
        connect(m_model, &QAbstractItemModel::modelReset, this, prepareFromStart);
        connect(m_model, &QAbstractItemModel::rowsInserted, this, prepareFromStart);
        // A child of the viewport, so its geometry is counted from the top of the list, not of
        // this widget.
        m_noMatchLabel = new QLabel(tr("Aucun article"), m_view->viewport());
        m_noMatchLabel->setObjectName(QStringLiteral("noMatchLabel"));
        m_noMatchLabel->setAlignment(Qt::AlignCenter);
        m_noMatchLabel->hide();
    }
}

void ItemListView::resizeEvent(QResizeEvent *)
{
    const int top = m_searchBox ? SearchBoxHeight : 0;
    if (m_searchBox)
        m_searchBox->setGeometry(0, 0, width(), SearchBoxHeight);
    // With a search box and a height of 300, the view starts at 22 and gets 278.
    m_view->setGeometry(0, top, width(), height() - top);
    if (m_noMatchLabel)
        m_noMatchLabel->setGeometry(0, 0, width(), NoMatchLineHeight);
}

int ItemListView::selectedIndex() const
{
    const QModelIndexList rows = m_view->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

void ItemListView::setSelectedIndex(int index)
{
    // clear() drops the current index as well as the selection.
    if (index < 0 || index >= m_model->count()) {
        m_view->selectionModel()->clear();
        return;
    }
    const QModelIndex row = m_model->index(index);
    m_view->selectionModel()->setCurrentIndex(row, QItemSelectionModel::ClearAndSelect);
    m_view->scrollTo(row);
}

ListItem ItemListView::selected()
{
    return m_model->item(selectedIndex());
}

void ItemListView::prepareSearchSlice()
{
    // A slice takes a few milliseconds: the window stays responsive meanwhile.
    constexpr int SliceItems = 4096;
    // With 10,000 items the row goes 4096, 8192, 10,000, and the third run stops the timer.
    m_preparedUpTo = m_model->makeSearchTexts(m_preparedUpTo, SliceItems);
    if (m_preparedUpTo >= m_model->storedCount())
        m_searchPreparation->stop();
}

// The box keeps its text. With no words remembered, narrow() holds for whatever is typed next,
// which fits a list showing everything.
void ItemListView::clearFilter()
{
    m_model->showAll();
    m_searchWords = {};
    if (m_noMatchLabel)
        m_noMatchLabel->hide();
}

void ItemListView::applySearch(const QString &text)
{
    SearchWords words(text);
    if (words.isEmpty()) {
        m_model->showAll();
    } else {
        // A word added or lengthened keeps fewer items: only those shown need looking at.
        const bool narrows = words.narrow(m_searchWords);
        // From "vis" to "vis 20" narrows is true; from "vis" back to "vi" it is false and the
        // hidden items are looked at again.
        m_model->search(words, narrows);
    }
    // Replaced only now, because narrow() above compares with the words of the previous search.
    m_searchWords = std::move(words);
    m_noMatchLabel->setVisible(!m_searchWords.isEmpty() && m_model->count() == 0);
    emit searchChange();
}

bool ItemListView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_view->viewport() && event->type() == QEvent::MouseButtonRelease)
        m_releasePos = static_cast<QMouseEvent *>(event)->position();
    if (event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<QKeyEvent *>(event)->key();
    const bool moves = key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_PageUp || key == Qt::Key_PageDown;
    // Typing a search, the arrows still walk the list.
    if (watched == m_searchBox && moves) {
        // The forwarded key comes through this filter again, now watched on the view. Returning
        // true keeps it from the search box.
        QCoreApplication::sendEvent(m_view, event);
        return true;
    }
    if (watched == m_view && (key == Qt::Key_Return || key == Qt::Key_Enter) && selectedIndex() >= 0) {
        emit itemChosen(selectedIndex());
        return true;
    }
    // Keys of the numeric keypad carry this modifier with nothing held down; without the mask they
    // would never match a part.
    const auto modifiers = static_cast<QKeyEvent *>(event)->modifiers() & ~Qt::KeypadModifier;
    if (watched == m_view && modifiers == Qt::NoModifier && m_keyParts.contains(key) && selectedIndex() >= 0) {
        emit itemTapped(selectedIndex(), {}, m_keyParts.value(key));
        return true;
    }
    return false;
}

void ItemListView::reportTap(const QModelIndex &index)
{
    // The view has selected the item on the press; the tap is told once it is complete.
    const QPointF local = m_releasePos - m_view->visualRect(index).topLeft();
    const ItemObject *object = m_model->layout().objectAt(local);
    emit itemTapped(index.row(), local, object ? object->part : -1);
}

} // namespace solbargo
