/*
 * Shows a category's articles in a searchable list, with a photo viewer laid over it. The
 * catalogue's signals fill the list and mark it as a kept one, while taps and keys are turned into
 * signals asking for a photo, a sheet or the detail page. List rows are added in the order of
 * m_articles, which is how articleAt() gets from a row back to its article. Queries and photos
 * under way share one counter, m_busyUsers, so each beginBusy() needs its own endBusy().
 * showArticles() puts the search prompt back, so the kept list's time must be shown after it.
 */
#include "app/pages/ArticleListPage.h"

#include "app/Colours.h"
#include "app/ShownTexts.h"
#include "app/list/ItemListView.h"
#include "app/list/SearchBox.h"
#include "app/pages/ItemLayouts.h"
#include "app/pages/PageBuilding.h"
#include "app/widgets/ActivityIndicator.h"
#include "app/widgets/ImageView.h"
#include "app/widgets/ReturnKey.h"
#include "app/widgets/Shadow.h"
#include "app/widgets/TapFilter.h"
#include "catalogue/ArticlePhotos.h"
#include "catalogue/Catalogue.h"
#include "catalogue/SavedArticleLists.h"

#include <QFrame>
#include <QLabel>
#include <QListView>
#include <QScopeGuard>
#include <QToolButton>

namespace solbargo {

using namespace building;

ArticleListPage::ArticleListPage(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("articleListPage"));
    m_toolBar = makeToolBar(this, "articleListToolBar", {0, 0, 380, 48});
    m_backButton = makeToolButton(m_toolBar, "articleListBackButton", Picture::Back, {0, 0, 48, 48});
    m_backButton->setAccessibleName(tr("Retour"));
    connect(m_backButton, &QToolButton::clicked, this, &ArticleListPage::backRequested);
    m_categoryTitleLabel = makeLabel(m_toolBar, "categoryTitleLabel", tr("Stock Articles"), {48, 0, 284, 48},
                                     Qt::AlignCenter, {.pixelSize = 24, .bold = true});
    m_categoryTitleLabel->setGraphicsEffect(makeShadow(m_categoryTitleLabel));
    m_refreshButton = makeToolButton(m_toolBar, "refreshButton", Picture::Refresh, {332, 0, 48, 48});
    m_refreshButton->setAccessibleName(tr("Actualiser"));
    connect(m_refreshButton, &QToolButton::clicked, this, &ArticleListPage::refreshRequested);

    m_recordNavigator = named(new RecordNavigator(this), "recordNavigator", {0, 48, 380, 34});
    connect(m_recordNavigator, &RecordNavigator::moveRequested, this, &ArticleListPage::moveSelection);
    // This label and m_offlineLabel have the same rectangle, so only one may be visible at a time;
    // showSavedListLine() swaps them.
    m_searchPromptLabel = makeLabel(this, "searchPromptLabel", tr("   Saisir le texte à rechercher"), {0, 85, 380, 21},
                                    Qt::AlignLeft | Qt::AlignVCenter, {.colour = colour::Aqua});
    // In the prompt's place while the list shown is a kept one.
    m_offlineLabel = makeLabel(this, "offlineLabel", {}, {0, 85, 380, 21}, Qt::AlignCenter,
                               {.bold = true, .colour = colour::Orange});
    m_offlineLabel->hide();

    m_articleList = named(new ItemListView(articleItemLayout(), true, this), "articleList", {0, 106, 380, 511});
    m_articleList->searchBox()->setObjectName(QStringLiteral("articleSearchEdit"));
    m_articleList->searchBox()->setAccessibleName(tr("Rechercher dans la liste"));
    m_articleList->view()->setAccessibleName(tr("Articles"));
    m_articleList->view()->setAccessibleDescription(
        tr("Entrée : ouvrir l'article ; P : sa photo ; F : sa fiche technique"));
    // These keys stand for taps on the two icons and must agree with the accessible description
    // set just above.
    m_articleList->tapOnKey(Qt::Key_P, ArticlePart::Photo);
    m_articleList->tapOnKey(Qt::Key_F, ArticlePart::Sheet);
    // Search results are ranked on these two parts: a match on the reference comes before whole
    // words of the designation (SearchRank).
    m_articleList->rankSearchBy(ArticlePart::Reference, ArticlePart::Designation);
    focusOutOnReturn(m_articleList->searchBox());
    connect(m_articleList, &ItemListView::searchChange, this, &ArticleListPage::searchChanged);
    connect(m_articleList, &ItemListView::itemTapped, this,
            [this](int index, QPointF, int part) { itemTapped(index, part); });
    connect(m_articleList, &ItemListView::itemChosen, this,
            [this](int index) { emit articleChosen(articleAt(index)); });
    m_articleListBusyIndicator =
        named(new ActivityIndicator(m_articleList), "articleListBusyIndicator", {119, 90, 142, 331});
    m_articleListBusyIndicator->hide();
    // Placed within the list, whose right and bottom edges it reaches: 10 + 370 = 380 and 22 + 489
    // = 511. Made after the busy indicator, it lies above it.
    m_photoViewer = named(new ImageView(m_articleList), "photoViewer", {10, 22, 370, 489});
    m_photoViewer->hide();
    connect(TapFilter::attach(m_photoViewer, TapFilter::Keyboard::Unreachable), &TapFilter::tapped, this,
            &ArticleListPage::closePhoto);

    m_disclaimerRow = makeContainer(this, "disclaimerRow", {0, 617, 380, 23});
    m_photoDisclaimerLabel = makeLabel(m_disclaimerRow, "photoDisclaimerLabel", tr("Photos non contractuelles"),
                                       {0, 0, 380, 23}, Qt::AlignCenter, {.colour = colour::Aqua});
    anchorControls();
}

void ArticleListPage::anchorControls()
{
    using A = PageAnchors::Across;
    using D = PageAnchors::Down;
    m_anchors.add(m_toolBar, A::Stretch);
    m_anchors.add(m_categoryTitleLabel, A::Stretch);
    m_anchors.add(m_refreshButton, A::Right);
    m_anchors.add({m_recordNavigator, m_searchPromptLabel, m_offlineLabel}, A::Stretch);
    m_anchors.add(m_articleList, A::Stretch, D::Stretch);
    m_anchors.add(m_articleListBusyIndicator, A::Centre, D::Centre);
    m_anchors.add(m_photoViewer, A::Stretch, D::Stretch);
    m_anchors.add(m_disclaimerRow, A::Stretch, D::Bottom);
    m_anchors.add(m_photoDisclaimerLabel, A::Stretch);
}

void ArticleListPage::resizeEvent(QResizeEvent *)
{
    m_anchors.place();
}

void ArticleListPage::setTitle(const QString &title)
{
    m_categoryTitleLabel->setText(title);
}

void ArticleListPage::clearForRefresh()
{
    // m_articles keeps the former articles until the next fill; with the list emptied, no row
    // leads to them.
    closePhoto();
    m_articleList->items().clear();
    showSavedListLine(false);
}

void ArticleListPage::showSavedListLine(bool shown)
{
    m_offlineLabel->setVisible(shown);
    m_searchPromptLabel->setVisible(!shown);
}

void ArticleListPage::follow(const Catalogue &catalogue)
{
    // A query counts as one user of the indicator, beside any photos awaited, so its end does not
    // stop the indicator while a photo is still due.
    connect(&catalogue, &Catalogue::loadingChanged, this, [this](bool loading) {
        if (loading)
            beginBusy();
        else
            endBusy();
    });
    connect(&catalogue, &Catalogue::articlesShown, this, &ArticleListPage::showArticles);
    connect(&catalogue, &Catalogue::savedListShown, this, &ArticleListPage::showSavedListTime);
}

void ArticleListPage::showArticles(const ArticleList &articles)
{
    showSavedListLine(false);
    // Kept for as long as the list shows it, since articleAt() reads the articles from here and
    // the rows hold only texts and pictures.
    m_articles = articles;
    m_articleList->searchBox()->clear();
    {
        m_articleList->beginUpdate();
        // Ended whatever happens, so that the list paints again after a failed fill.
        const auto endUpdate = qScopeGuard([this] { m_articleList->endUpdate(); });
        ItemListModel &items = m_articleList->items();
        // Both the rows and the filter of the former search go before the fill, so that old words
        // do not hide new articles.
        items.clear();
        m_articleList->clearFilter();
        const QString sheetMark = tr("[ FT ]");
        // Made once before the loop, like the sheet mark, and used again for each article.
        const ShownArticleTexts shown;
        for (const Article &article : *articles) {
            ListItem item = items.add();
            item.setText(ArticlePart::Designation, article.designation);
            item.setText(ArticlePart::Reference, article.reference);
            item.setText(ArticlePart::Stock, shown.stock(article.stockText));
            item.setText(ArticlePart::UnitPrice, shown.unitPrice(article.unitPrice));
            item.setPicture(ArticlePart::Photo,
                            &sharedPicture(article.hasPhoto ? Picture::CameraPhotos : Picture::CameraCrossed));
            // Without a sheet, both the mark and the icon are left empty, and itemTapped() then
            // ignores a tap on that part.
            item.setText(ArticlePart::SheetMark, article.hasSheet ? sheetMark : QString());
            item.setPicture(ArticlePart::Sheet, article.hasSheet ? &sharedPicture(Picture::PdfDocument) : nullptr);
            item.setPicture(ArticlePart::Basket, &sharedPicture(Picture::Basket));
        }
    }
    // After the inner block, so the update has ended and the list is complete when its first row
    // is selected.
    m_articleList->setSelectedIndex(0);
}

void ArticleListPage::showSavedListTime(const QDateTime &receivedAt)
{
    // The caption is set before the line appears, so that an earlier time is never shown.
    m_offlineLabel->setText(savedListCaption(receivedAt));
    showSavedListLine(true);
}

void ArticleListPage::beginBusy()
{
    // Tests the count before adding to it, so only the first user starts the indicator. A query
    // then a photo take it from 0 to 2; the query's end brings it to 1 and the indicator stays,
    // the photo's arrival brings it to 0 and hides it.
    if (m_busyUsers++ > 0)
        return;
    m_articleListBusyIndicator->setEnabled(true);
    m_articleListBusyIndicator->setVisible(true);
}

void ArticleListPage::endBusy()
{
    // An end without a beginning is ignored: the first test stops the decrement at 0, and a
    // negative count would keep later work from ending properly.
    if (m_busyUsers == 0 || --m_busyUsers > 0)
        return;
    m_articleListBusyIndicator->setVisible(false);
    m_articleListBusyIndicator->setEnabled(false);
}

void ArticleListPage::follow(const ArticlePhotos &photos)
{
    connect(&photos, &ArticlePhotos::arrived, this, [this](const QString &reference, const ArticlePhoto &photo) {
        // Arrivals this list did not ask for are left alone, as they have no busy user to end.
        // Only one entry is removed, because tapping the same icon twice adds the reference twice
        // and begins busy twice.
        if (!m_awaitedPhotos.removeOne(reference))
            return;
        endBusy();
        showPhoto(photo);
    });
}

void ArticleListPage::showPhoto(const ArticlePhoto &photo)
{
    // Bytes that are no picture count as no photo: the viewer stays hidden.
    if (photo.size == 0 || photo.picture.isNull()) {
        m_photoViewer->setPicture(QPixmap());
        return;
    }
    m_photoViewer->setPicture(QPixmap::fromImage(photo.picture));
    m_photoViewer->setVisible(true);
}

void ArticleListPage::goBack()
{
    // Only this method closes the photo first; the tool bar's button emits backRequested directly.
    if (isPhotoShown())
        closePhoto();
    else
        emit backRequested();
}

bool ArticleListPage::isPhotoShown() const
{
    // isVisible() is also false while the page itself is hidden, even if the viewer was left open.
    return m_photoViewer->isVisible();
}

void ArticleListPage::closePhoto()
{
    // Does not withdraw the photos awaited: one still on its way opens the viewer when it arrives.
    // Harmless when nothing is shown.
    m_photoViewer->setVisible(false);
    m_photoViewer->setPicture(QPixmap());
}

const Article &ArticleListPage::articleAt(int index)
{
    // A search changes positions, not storage rows: if it leaves rows 4 and 9, index 1 gives row 9
    // and so the tenth article. The index must be that of an item shown, and the reference holds
    // only until the next showArticles().
    return (*m_articles)[std::size_t(m_articleList->items().storageRow(index))];
}

void ArticleListPage::itemTapped(int index, int part)
{
    const Article &article = articleAt(index);
    switch (ArticlePart(part)) {
    case ArticlePart::Photo:
        closePhoto();
        // The busy user and the reference are recorded before the signal goes out, so that a photo
        // delivered during the emit is still recognised.
        beginBusy();
        m_awaitedPhotos << article.reference;
        emit photoRequested(article.reference);
        break;
    case ArticlePart::Sheet:
        // The part can be tapped, or reached with its key, on an article without a sheet, so the
        // test is made here.
        if (article.hasSheet)
            emit technicalSheetRequested(article.reference);
        break;
    case ArticlePart::Basket: emit articleChosen(article); break;
    default: break;
    }
}

void ArticleListPage::moveSelection(RecordNavigator::Move move)
{
    // Positions are passed on without being limited here: Prior on the first item asks for -1, and
    // so does Last on an empty list. With 12 items, Last asks for 11.
    const int current = m_articleList->selectedIndex();
    switch (move) {
    case RecordNavigator::Move::First: m_articleList->setSelectedIndex(0); break;
    case RecordNavigator::Move::Prior: m_articleList->setSelectedIndex(current - 1); break;
    case RecordNavigator::Move::Next: m_articleList->setSelectedIndex(current + 1); break;
    case RecordNavigator::Move::Last: m_articleList->setSelectedIndex(m_articleList->items().count() - 1); break;
    }
}

void ArticleListPage::searchChanged()
{
    // The rows under the photo have changed, and the old selected position may now be another
    // article or none.
    closePhoto();
    m_articleList->setSelectedIndex(0);
}

} // namespace solbargo
