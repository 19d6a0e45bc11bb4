// What the user does with the article list: photos, technical sheets, search, navigator.

#include "ArticlePhoto.h"
#include "ArticleSearch.h"
#include "SheetAddress.h"
#include "TFormMain.h"
#include "list/ItemListView.h"
#include "u_urlOpen.h"
#include "widgets/ImageView.h"


namespace solbargo {

namespace {

// An item stays shown when one of its texts holds the search key.
ItemListModel::Filter articleSearchFilter(const QString &typed)
{
    QString key = searchKey(typed);
    if (key.isEmpty())
        return {};
    return [key = std::move(key)](const ListItem &item) {
        for (int slot = 0; slot < item.textCount(); ++slot) {
            if (containsSearchKey(item.textAt(slot), key))
                return true;
        }
        return false;
    };
}

} // namespace

void TFormMain::connectCatalogueHandlers()
{
    ListView1->setSearchFilter(articleSearchFilter);
    connect(ListView1, &ItemListView::searchChange, this,
            [this] { runGuarded([this] { ListView1SearchChange(ListView1); }); });
    connect(ListView1, &ItemListView::itemClickEx, this,
            [this](int itemIndex, QPointF localClickPos, const QString &itemObject) {
                runGuarded([&] { ListView1ItemClickEx(ListView1, itemIndex, localClickPos, itemObject); });
            });
    // The navigator moves the table itself, as a navigator bound to it does; the handler
    // then moves the list's selection the same way.
    connect(BindNavigator1, &RecordNavigator::clicked, this, [this](RecordNavigator::NavigateButton button) {
        runGuarded([&] {
            moveArticleTable(button);
            BindNavigator1Click(BindNavigator1, button);
        });
    });
}

void TFormMain::ListView1ItemClickEx(QObject *, int ItemIndex, QPointF, const QString &ItemObject)
{
    if (ItemObject == u"Image7")
        loadListPhoto();
    else if (ItemObject == u"Image8")
        openTechnicalSheet(ItemIndex);
    else if (ItemObject == u"Image11")
        openArticleDetail();
}


void TFormMain::openTechnicalSheet(int itemIndex)
{
    const ListItem item = ListView1->items().item(itemIndex);
    if (item.text(u"Text6").isEmpty())
        return;
    tUrlOpen::Open(technicalSheetAddress(m_settings.technicalSheetFolderUrl, item.text(u"Text2")));
}

void TFormMain::LoadPhoto(ItemListView *listView, ImageView *image)
{
    const QString reference = listView->selected().text(u"Text2");
    showPhoto(image, fetchArticlePhoto(serverMethods(), reference));
}

void TFormMain::loadListPhoto()
{
    const QString reference = ListView1->selected().text(u"Text2");
    TServerMethods1Client *proxy = &serverMethods();
    startIndicator();
    Image1Click(Image1);
    startTask([this, proxy, reference] {
        ArticlePhoto photo = fetchArticlePhoto(*proxy, reference);
        QMetaObject::invokeMethod(
            this,
            [this, photo = std::move(photo)] {
                showPhoto(Image1, photo);
                stopIndicator();
            },
            Qt::QueuedConnection);
    });
}

void TFormMain::showPhoto(ImageView *image, const ArticlePhoto &photo)
{
    // Bytes that are no picture count as no photo: the viewer stays hidden, the detail page
    // shows its no-photo picture, and the load ends normally.
    if (photo.size == 0 || photo.picture.isNull()) {
        image->setPicture(QPixmap());
        return;
    }
    image->setPicture(QPixmap::fromImage(photo.picture));
    image->setVisible(true);
}

void TFormMain::Image1Click(QObject *)
{
    Image1->setVisible(false);
    Image1->setPicture(QPixmap());
}

void TFormMain::ListView1SearchChange(QObject *)
{
    Image1Click(Image1);
    ListView1->setSelectedIndex(0);
    // Before any successful query there is no table to move.
    if (FDMemTableListeArticles.Active())
        FDMemTableListeArticles.First();
}

void TFormMain::moveArticleTable(RecordNavigator::NavigateButton button)
{
    TFDMemTable &table = FDMemTableListeArticles;
    if (!table.Active())
        return;
    switch (button) {
    case RecordNavigator::nbFirst: table.First(); break;
    case RecordNavigator::nbPrior: table.Prior(); break;
    case RecordNavigator::nbNext: table.Next(); break;
    case RecordNavigator::nbLast: table.Last(); break;
    }
}

void TFormMain::BindNavigator1Click(QObject *, RecordNavigator::NavigateButton Button)
{
    const int current = ListView1->selectedIndex();
    switch (Button) {
    case RecordNavigator::nbFirst: ListView1->setSelectedIndex(0); break;
    case RecordNavigator::nbPrior: ListView1->setSelectedIndex(current - 1); break;
    case RecordNavigator::nbNext: ListView1->setSelectedIndex(current + 1); break;
    case RecordNavigator::nbLast: ListView1->setSelectedIndex(ListView1->items().count() - 1); break;
    }
}

} // namespace solbargo
