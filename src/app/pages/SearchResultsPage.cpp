#include "app/pages/SearchResultsPage.h"

#include "app/Colours.h"
#include "app/ShownTexts.h"
#include "app/list/ItemListView.h"
#include "app/list/SearchRank.h"
#include "app/pages/ItemLayouts.h"
#include "app/pages/PageBuilding.h"
#include "app/widgets/ActivityIndicator.h"
#include "app/widgets/Shadow.h"
#include "catalogue/CategoryLists.h"
#include "catalogue/SavedArticleLists.h"

#include <QFrame>
#include <QLabel>
#include <QListView>
#include <QScopeGuard>
#include <QToolButton>

namespace solbargo {

using namespace building;

namespace {

// Each article's designation and reference as a search reads them.
SearchTexts searchTextsOf(const std::vector<Article> &articles)
{
    SearchTexts texts;
    std::string folded;
    for (std::size_t row = 0; row < articles.size(); ++row) {
        folded.clear();
        appendFoldedForSearch(folded, articles[row].designation);
        const std::size_t designationEnd = folded.size();
        folded += '\n';
        appendFoldedForSearch(folded, articles[row].reference);
        texts.append();
        texts.set(int(row), folded,
                  rankedFields(folded, designationEnd + 1, folded.size() - designationEnd - 1, 0, designationEnd));
    }
    return texts;
}

} // namespace

SearchResultsPage::SearchResultsPage(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("searchResultsPage"));
    m_toolBar = makeToolBar(this, "searchResultsToolBar", {0, 0, 380, 48});
    m_backButton = makeToolButton(m_toolBar, "searchResultsBackButton", Picture::Back, {0, 0, 48, 48});
    m_backButton->setAccessibleName(tr("Retour"));
    connect(m_backButton, &QToolButton::clicked, this, &SearchResultsPage::backRequested);
    m_titleLabel = makeLabel(m_toolBar, "searchResultsTitleLabel", tr("Recherche"), {48, 0, 284, 48}, Qt::AlignCenter,
                             {.pixelSize = 20, .bold = true});
    m_titleLabel->setGraphicsEffect(makeShadow(m_titleLabel));

    m_statusLabel = makeLabel(this, "searchStatusLabel", {}, {5, 50, 370, 22}, Qt::AlignLeft | Qt::AlignVCenter,
                              {.bold = true, .colour = colour::Aqua});
    m_offlineLabel = makeLabel(this, "searchOfflineLabel", {}, {5, 72, 370, 20}, Qt::AlignLeft | Qt::AlignVCenter,
                               {.bold = true, .colour = colour::Orange});
    m_offlineLabel->hide();

    m_resultList = named(new ItemListView(searchResultLayout(), false, this), "searchResultList", {0, 94, 380, 546});
    m_resultList->view()->setAccessibleName(tr("Articles trouvés"));
    m_resultList->view()->setAccessibleDescription(tr("Entrée : ouvrir l'article"));
    const auto choose = [this](int index) {
        const std::size_t row = std::size_t(m_resultList->items().storageRow(index));
        if (row < m_results.size())
            emit articleChosen(*m_results[row].article, m_results[row].category);
    };
    connect(m_resultList, &ItemListView::itemTapped, this, [choose](int index, QPointF, int) { choose(index); });
    connect(m_resultList, &ItemListView::itemChosen, this, choose);
    m_busyIndicator = named(new ActivityIndicator(m_resultList), "searchBusyIndicator", {119, 90, 142, 331});
    m_busyIndicator->hide();
    anchorControls();
}

void SearchResultsPage::anchorControls()
{
    using A = PageAnchors::Across;
    using D = PageAnchors::Down;
    m_anchors.add(m_toolBar, A::Stretch);
    m_anchors.add(m_titleLabel, A::Stretch);
    m_anchors.add(m_statusLabel, A::Stretch);
    m_anchors.add(m_offlineLabel, A::Stretch);
    m_anchors.add(m_resultList, A::Stretch, D::Stretch);
    m_anchors.add(m_busyIndicator, A::Centre, D::Centre);
}

void SearchResultsPage::resizeEvent(QResizeEvent *)
{
    m_anchors.place();
}

void SearchResultsPage::start(const QString &typed, int categories)
{
    m_words = SearchWords(typed);
    m_titleLabel->setText(tr("« %1 »").arg(typed.trimmed()));
    m_results.clear();
    m_listsShown.clear();
    m_resultList->items().clear();
    m_categories = categories;
    m_categoriesDone = 0;
    m_categoriesMissing = 0;
    m_oldestSavedList = {};
    m_offlineLabel->hide();
    m_busyIndicator->setVisible(categories > 0);
    showStatus();
}

void SearchResultsPage::forget()
{
    start({}, 0);
    m_searched = {};
}

void SearchResultsPage::follow(const CategoryLists &lists)
{
    connect(&lists, &CategoryLists::listReceived, this, &SearchResultsPage::addList);
    connect(&lists, &CategoryLists::listMissing, this, [this](Category category) { addMissing(category); });
}

void SearchResultsPage::addList(Category category, const ArticleList &articles, const QDateTime &savedAt)
{
    const std::size_t before = m_results.size();
    SearchedList &searched = m_searched[std::size_t(category)];
    if (searched.articles != articles)
        searched = {articles, searchTextsOf(*articles)};
    std::vector<Result> found;
    std::vector<SearchRank> ranks;
    for (std::size_t row = 0; row < articles->size(); ++row) {
        const int at = int(row);
        if (const std::optional<SearchRank> rank =
                findAndRank(m_words, searched.texts.get(at), searched.texts.fields(at))) {
            found.push_back({&(*articles)[row], category});
            ranks.push_back(*rank);
        }
    }
    // Ranked within the category, whose results stay together.
    orderByRank(found, ranks);
    m_results.insert(m_results.end(), found.begin(), found.end());
    if (m_results.size() > before) {
        m_listsShown.push_back(articles);
        m_resultList->beginUpdate();
        const auto endUpdate = qScopeGuard([this] { m_resultList->endUpdate(); });
        ItemListModel &items = m_resultList->items();
        const QString caption = categoryCaption(category);
        const QLocale locale;
        for (std::size_t at = before; at < m_results.size(); ++at) {
            const Article &article = *m_results[at].article;
            ListItem item = items.add();
            item.setText(SearchResultPart::Category, caption);
            item.setText(SearchResultPart::Designation, article.designation);
            item.setText(SearchResultPart::Reference, article.reference);
            item.setText(SearchResultPart::Stock, shownStock(article.stockText));
            item.setText(SearchResultPart::UnitPrice, shownUnitPrice(article.unitPrice, locale));
            item.setPicture(SearchResultPart::Basket, &sharedPicture(Picture::Basket));
        }
    }
    // A result chosen, as on an article list: Return opens it once Tab reaches the list. The
    // list made again for each category drops the choice.
    if (m_resultList->selectedIndex() < 0 && !m_results.empty())
        m_resultList->setSelectedIndex(0);
    if (savedAt.isValid() && (!m_oldestSavedList.isValid() || savedAt < m_oldestSavedList)) {
        m_oldestSavedList = savedAt;
        m_offlineLabel->setText(savedListCaption(savedAt));
        m_offlineLabel->show();
    }
    categoryDone();
}

void SearchResultsPage::addMissing(Category)
{
    ++m_categoriesMissing;
    categoryDone();
}

void SearchResultsPage::categoryDone()
{
    ++m_categoriesDone;
    if (m_categoriesDone >= m_categories)
        m_busyIndicator->hide();
    showStatus();
}

void SearchResultsPage::showStatus()
{
    const int found = int(m_results.size());
    QString status;
    if (m_categoriesDone < m_categories)
        status =
            tr("Recherche… %1 catégories sur %2 · %3 trouvé(s)").arg(m_categoriesDone).arg(m_categories).arg(found);
    else if (found == 0)
        status = tr("Aucun article ne contient ces mots");
    else
        status = found == 1 ? tr("1 article trouvé") : tr("%1 articles trouvés").arg(found);
    if (m_categoriesDone >= m_categories && m_categoriesMissing > 0)
        status += tr(" · %n catégorie(s) non lue(s), réessayez plus tard", nullptr, m_categoriesMissing);
    m_statusLabel->setText(status);
}

} // namespace solbargo
