#pragma once

#include "app/pages/PageAnchors.h"
#include "app/widgets/RecordNavigator.h"
#include "catalogue/Article.h"

#include <QStringList>
#include <QWidget>

#include <optional>

class QFrame;
class QLabel;
class QToolButton;

namespace solbargo {

class ActivityIndicator;
class ArticlePhotos;
class Catalogue;
class ImageView;
class ItemListView;
class SearchBox;
struct ArticlePhoto;

// The articles of a category: reference, designation, stock, price, photo and sheet icons,
// a search over the list, a record navigator, and a photo viewer over the list.
class ArticleListPage final : public QWidget {
    Q_OBJECT

public:
    explicit ArticleListPage(QWidget *parent = nullptr);

    // Shows the catalogue's articles as they come, and its queries under way.
    void follow(const Catalogue &catalogue);
    // Shows each photo asked for (photoRequested) over the list as it arrives.
    void follow(const ArticlePhotos &photos);
    void setTitle(const QString &title);
    // Back: the photo closed when one is shown, else backRequested.
    Q_INVOKABLE void goBack();
    // Before a new query: the photo closed and the list emptied.
    void clearForRefresh();
    // Fills the list with the articles, the search emptied and the first article selected.
    void showArticles(const ArticleList &articles);
    // Says at the top that the list shown is the one kept from that time, the server being
    // out of reach; until the next fill.
    void showSavedListTime(const QDateTime &receivedAt);

    // The busy indicator turns while any query or photo of the list is under way.
    void beginBusy();
    void endBusy();

    // Shows the photo over the list; bytes that are no picture count as no photo.
    void showPhoto(const ArticlePhoto &photo);
    bool isPhotoShown() const;
    void closePhoto();

signals:
    void backRequested();
    void refreshRequested();
    // The list's indicator turns until the photo arrives.
    void photoRequested(const QString &reference);
    void technicalSheetRequested(const QString &reference);
    // The article's basket icon: its detail page, to add it to the basket.
    void articleChosen(const Article &article);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    // Which edges each control keeps when the window grows.
    void anchorControls();
    void itemTapped(int index, int part);
    void moveSelection(RecordNavigator::Move move);
    void searchChanged();
    // The kept list's line, or the search prompt in its place.
    void showSavedListLine(bool shown);
    // The article behind the list item at that shown position.
    const Article &articleAt(int index);

    QFrame *m_toolBar;
    QToolButton *m_backButton;
    QLabel *m_categoryTitleLabel;
    QToolButton *m_refreshButton;
    RecordNavigator *m_recordNavigator;
    QLabel *m_searchPromptLabel;
    QLabel *m_offlineLabel;
    ItemListView *m_articleList;
    ActivityIndicator *m_articleListBusyIndicator;
    ImageView *m_photoViewer;
    QWidget *m_disclaimerRow;
    QLabel *m_photoDisclaimerLabel;

    ArticleList m_articles;
    QStringList m_awaitedPhotos;
    int m_busyUsers = 0;
    PageAnchors m_anchors{this};
};

} // namespace solbargo
