/*
 * Searches the catalogue's article lists in memory and shows the hits, ranked within each
 * category. A search begins with start(), after which lists come in through addList() or are
 * reported by addMissing(), or with searchLoaded(), which uses the lists already held; refine()
 * then follows the typing. m_searched keeps a list and its folded texts per category from one
 * search to the next, m_arrived names the categories in the present search, and m_results holds
 * the hits, copied into the view in slices by fillList(). Hits point into the articles of
 * m_searched, so they must be dropped before those lists are.
 */
#include "app/pages/SearchResultsPage.h"

#include "app/Colours.h"
#include "app/ShownTexts.h"
#include "app/list/ItemListView.h"
#include "app/list/SearchBox.h"
#include "app/list/SearchRank.h"
#include "app/pages/ItemLayouts.h"
#include "app/pages/PageBuilding.h"
#include "app/widgets/ActivityIndicator.h"
#include "app/widgets/Shadow.h"
#include "catalogue/CategoryLists.h"
#include "catalogue/SavedArticleLists.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QScopeGuard>
#include <QScrollBar>
#include <QToolButton>

#include <algorithm>
#include <utility>

namespace solbargo {

using namespace building;

namespace {

// Results put in the list at once: more than a grown window shows. Others follow a slice at
// a time as the list is scrolled near its end, so that a keystroke never copies, nor frees,
// more results than were scrolled through.
constexpr int FirstRows = 200;
// Added to the rows already there: a list of 200 goes to 1200, then to 2200, as far as there are
// results.
constexpr int SliceRows = 1000;

// Each article's designation and reference as a search reads them.
SearchTexts searchTextsOf(const std::vector<Article> &articles)
{
    SearchTexts texts;
    std::string folded;
    for (std::size_t row = 0; row < articles.size(); ++row) {
        // Cleared rather than made anew, so the buffer serves every article.
        folded.clear();
        appendFoldedForSearch(folded, articles[row].designation);
        const std::size_t designationEnd = folded.size();
        // The line break keeps the end of the designation from running into the start of the
        // reference.
        folded += '\n';
        appendFoldedForSearch(folded, articles[row].reference);
        // One entry is appended per article, so an entry's index is the article's row in its list;
        // appendFound() and keepFound() rely on that.
        texts.append();
        // The reference's start and length come first, then the designation's. With 10 bytes of
        // designation and 7 of reference, the break is at 10, the reference starts at 11, and its
        // length is 18 - 10 - 1 = 7.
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

    // A search box: Ctrl+F comes to it on this page.
    m_searchEdit = named(new SearchBox(this), "searchResultsEdit", {5, 52, 370, 28});
    m_searchEdit->setPlaceholderText(tr("Rechercher un article"));
    m_searchEdit->setAccessibleName(tr("Rechercher un article"));
    // textEdited comes only from the user's typing, so the setText() in start() does not set off
    // refine().
    connect(m_searchEdit, &QLineEdit::textEdited, this, &SearchResultsPage::refine);

    m_statusLabel = makeLabel(this, "searchStatusLabel", {}, {5, 82, 370, 22}, Qt::AlignLeft | Qt::AlignVCenter,
                              {.bold = true, .colour = colour::Aqua});
    m_offlineLabel = makeLabel(this, "searchOfflineLabel", {}, {5, 104, 370, 20}, Qt::AlignLeft | Qt::AlignVCenter,
                               {.bold = true, .colour = colour::Orange});
    m_offlineLabel->hide();

    m_resultList = named(new ItemListView(searchResultLayout(), false, this), "searchResultList", {0, 126, 380, 514});
    m_resultList->view()->setAccessibleName(tr("Articles trouvés"));
    m_resultList->view()->setAccessibleDescription(tr("Entrée : ouvrir l'article"));
    // Rows are added in the order of m_results, so a storage row is also an index there. A
    // negative row becomes a huge std::size_t and fails the same check as one past the end.
    const auto choose = [this](int index) {
        const std::size_t row = std::size_t(m_resultList->items().storageRow(index));
        if (row < m_results.size())
            emit articleChosen(*m_results[row].article, m_results[row].category);
    };
    connect(m_resultList, &ItemListView::itemTapped, this, [choose](int index, QPointF, int) { choose(index); });
    connect(m_resultList, &ItemListView::itemChosen, this, choose);
    m_busyIndicator = named(new ActivityIndicator(m_resultList), "searchBusyIndicator", {119, 90, 142, 331});
    m_busyIndicator->hide();
    connect(m_resultList->view()->verticalScrollBar(), &QScrollBar::valueChanged, this,
            &SearchResultsPage::fillNearEnd);
    anchorControls();
}

// Parents go before their children, the bar before the title and the list before the indicator,
// because a child's growth is measured on its parent's new size. The back button has no anchor, as
// it stays at the left.
void SearchResultsPage::anchorControls()
{
    using A = PageAnchors::Across;
    using D = PageAnchors::Down;
    m_anchors.add(m_toolBar, A::Stretch);
    m_anchors.add(m_titleLabel, A::Stretch);
    m_anchors.add(m_searchEdit, A::Stretch);
    m_anchors.add(m_statusLabel, A::Stretch);
    m_anchors.add(m_offlineLabel, A::Stretch);
    m_anchors.add(m_resultList, A::Stretch, D::Stretch);
    m_anchors.add(m_busyIndicator, A::Centre, D::Centre);
}

void SearchResultsPage::resizeEvent(QResizeEvent *)
{
    m_anchors.place();
}

// Resets everything that belongs to one search, but keeps m_searched, so that lists already folded
// can serve again. `categories` is how many lists are awaited; with 0 the search counts as
// finished at once and no indicator shows.
void SearchResultsPage::start(const QString &typed, int categories)
{
    m_words = SearchWords(typed);
    // Kept with its blanks evened out, for refine() to tell whether an edit changed any word.
    m_wordsTyped = typed.simplified();
    showTitle(typed);
    m_searchEdit->setText(typed.trimmed());
    m_results.clear();
    m_arrived.clear();
    showResultsAgain();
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
    // Goes first: the results point into the articles that the next line lets go.
    start({}, 0);
    m_searched = {};
}

// To be called once for a given object: a second call would connect the signals again, and each
// list would be added and counted twice.
void SearchResultsPage::follow(const CategoryLists &lists)
{
    connect(&lists, &CategoryLists::listReceived, this, &SearchResultsPage::addList);
    connect(&lists, &CategoryLists::listMissing, this, [this](Category category) { addMissing(category); });
}

void SearchResultsPage::addList(Category category, const ArticleList &articles, const QDateTime &savedAt)
{
    SearchedList &searched = m_searched[std::size_t(category)];
    // Folding every article is the costly part, so a list equal to the one held keeps its texts.
    if (searched.articles != articles)
        searched = {articles, searchTextsOf(*articles)};
    // Set after the assignment above, which replaces the whole entry. A list without a saved date
    // counts as coming from the server.
    searched.fromServer = !savedAt.isValid();
    m_arrived.push_back(category);
    appendFound(category);
    fillList(FirstRows);
    // The list scrolled to its end before these came: the next slice, as a scroll would add.
    fillNearEnd();
    // Of several saved lists the oldest date is shown, whatever order they arrive in: saved on the
    // 3rd and then on the 1st, the caption ends with the 1st.
    if (savedAt.isValid() && (!m_oldestSavedList.isValid() || savedAt < m_oldestSavedList)) {
        m_oldestSavedList = savedAt;
        m_offlineLabel->setText(savedListCaption(savedAt));
        m_offlineLabel->show();
    }
    categoryDone();
}

// True once each category has a list that came from the server; a saved copy is not enough.
bool SearchResultsPage::hasEveryList() const
{
    return std::all_of(m_searched.begin(), m_searched.end(),
                       [](const SearchedList &searched) { return searched.articles && searched.fromServer; });
}

// Needs a list for every category, since appendFound() reads them without a check: hasEveryList()
// must hold. Awaiting 0 categories makes the status final straight away.
void SearchResultsPage::searchLoaded(const QString &typed)
{
    start(typed, 0);
    m_arrived.assign(AllCategories.begin(), AllCategories.end());
    for (const Category category : AllCategories)
        appendFound(category);
    fillList(FirstRows);
    showStatus();
}

void SearchResultsPage::refine(const QString &typed)
{
    showTitle(typed);
    // A blank typed or taken away changes no word: the results stay as they are.
    if (typed.simplified() == std::exchange(m_wordsTyped, typed.simplified()))
        return;
    // The former words are taken out as the new ones go in, since the next step compares the two.
    const SearchWords earlier = std::exchange(m_words, SearchWords(typed));
    // When the new words can only narrow the search, the hits at hand are enough to look through.
    // After an empty search they are not: it showed nothing, although no article had been ruled
    // out.
    if (!earlier.isEmpty() && m_words.narrow(earlier)) {
        keepFound();
    } else {
        // Hits may come back that the earlier words had excluded, so each list that arrived is
        // searched in full, in the order of arrival, which keeps the categories in their places.
        m_results.clear();
        for (const Category category : m_arrived)
            appendFound(category);
    }
    showResultsAgain();
    showStatus();
}

void SearchResultsPage::showTitle(const QString &typed)
{
    m_titleLabel->setText(tr("« %1 »").arg(typed.trimmed()));
}

void SearchResultsPage::appendFound(Category category)
{
    // No word would find every article: nothing is shown until a word is typed.
    if (m_words.isEmpty())
        return;
    const SearchedList &searched = m_searched[std::size_t(category)];
    std::vector<Result> found;
    std::vector<SearchRank> ranks;
    for (std::size_t row = 0; row < searched.articles->size(); ++row) {
        const int at = int(row);
        if (const std::optional<SearchRank> rank =
                findAndRank(m_words, searched.texts.get(at), searched.texts.fields(at))) {
            // The row is kept beside the pointer: keepFound() needs it to reach the folded text
            // and to order equal ranks.
            found.push_back({&(*searched.articles)[row], at, category, *rank});
            // found and ranks run in step, one rank for each result, for the ordering below.
            ranks.push_back(*rank);
        }
    }
    // Ranked within the category, whose results stay together.
    orderByRank(found, ranks);
    // Added as one block. keepFound() takes a change of category between neighbours as the end of
    // a block.
    m_results.insert(m_results.end(), found.begin(), found.end());
}

// Filters the hits in place: those that still match move down to `kept`, and each category is put
// in order when its block ends. With hits A A A B B and the second A failing, the first block
// becomes positions 0 to 1, is ordered, and the B hits follow from position 2.
void SearchResultsPage::keepFound()
{
    std::size_t kept = 0;
    std::size_t categoryStart = 0;
    // In the order of the ranks, and of the category's list within a rank.
    const auto orderCategory = [this, &kept, &categoryStart] {
        const auto first = m_results.begin() + std::ptrdiff_t(categoryStart);
        const auto last = m_results.begin() + std::ptrdiff_t(kept);
        const auto before = [](const Result &a, const Result &b) {
            // The row settles equal ranks, because std::sort does not keep the order of equal
            // elements by itself.
            return a.rank != b.rank ? a.rank < b.rank : a.row < b.row;
        };
        // Often the order has not changed, and then one pass replaces the sort.
        if (!std::is_sorted(first, last, before))
            std::sort(first, last, before);
        categoryStart = kept;
    };
    for (std::size_t at = 0; at < m_results.size(); ++at) {
        Result result = m_results[at];
        // `kept` never runs ahead of `at`, so the neighbour's category can still be read here even
        // though earlier positions were overwritten.
        if (at > 0 && result.category != m_results[at - 1].category)
            orderCategory();
        const SearchedList &searched = m_searched[std::size_t(result.category)];
        if (const std::optional<SearchRank> rank =
                findAndRank(m_words, searched.texts.get(result.row), searched.texts.fields(result.row))) {
            // Other words can rank the same article differently.
            result.rank = *rank;
            m_results[kept++] = result;
        }
    }
    // The last category has no successor to close its block.
    orderCategory();
    m_results.resize(kept);
}

void SearchResultsPage::showResultsAgain()
{
    m_resultList->beginUpdate();
    // Ends the update on every way out, after the first rows are in, so that the view changes from
    // old to new in one step.
    const auto endUpdate = qScopeGuard([this] { m_resultList->endUpdate(); });
    m_resultList->items().clear();
    fillList(FirstRows);
}

// Adds a slice once the last page is in view: with a maximum of 9000 and a page step of 500, from
// 8500 on. Fewer than FirstRows rows mean that every result is already listed.
void SearchResultsPage::fillNearEnd()
{
    const QScrollBar *scrollBar = m_resultList->view()->verticalScrollBar();
    const int count = m_resultList->items().count();
    // A maximum of 0 over that many rows: not laid out yet, so not scrolled either.
    if (count >= FirstRows && scrollBar->maximum() > 0
        && scrollBar->value() >= scrollBar->maximum() - scrollBar->pageStep())
        fillList(count + SliceRows);
}

// `upTo` is the total wanted, not the number to add. With 450 results, 200 rows present and 1200
// asked for, 250 rows are added, and the first of them shows result 200.
void SearchResultsPage::fillList(int upTo)
{
    ItemListModel &items = m_resultList->items();
    const int from = items.count();
    const int to = std::min(upTo, int(m_results.size()));
    const ShownArticleTexts shown;
    // Each category's caption is made at its first row and reused for the others of this call.
    std::array<QString, AllCategories.size()> captions;
    items.addRows(to - from, [&](ListItem item, int i) {
        const Result &result = m_results[std::size_t(from + i)];
        QString &caption = captions[std::size_t(result.category)];
        if (caption.isEmpty())
            caption = categoryCaption(result.category);
        const Article &article = *result.article;
        item.setText(SearchResultPart::Category, caption);
        item.setText(SearchResultPart::Designation, article.designation);
        item.setText(SearchResultPart::Reference, article.reference);
        item.setText(SearchResultPart::Stock, shown.stock(article.stockText));
        item.setText(SearchResultPart::UnitPrice, shown.unitPrice(article.unitPrice));
        item.setPicture(SearchResultPart::Basket, &sharedPicture(Picture::Basket));
    });
    // A result chosen, as on an article list: Return opens it once Tab reaches the list. The
    // list made again for each category or word drops the choice.
    if (m_resultList->selectedIndex() < 0 && items.count() > 0)
        m_resultList->setSelectedIndex(0);
}

// A missing list counts as done too, or the search would never end. Its category stays out of
// m_arrived, so refine() passes over it even if an older list is still held.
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

// The cases go from the strongest down: without words there is no search to report, and while
// lists are awaited a count of 0 must not yet read as nothing found.
void SearchResultsPage::showStatus()
{
    const int found = int(m_results.size());
    QString status;
    if (m_words.isEmpty())
        status = tr("Tapez les mots à chercher");
    else if (m_categoriesDone < m_categories)
        status =
            tr("Recherche… %1 catégories sur %2 · %3 trouvé(s)").arg(m_categoriesDone).arg(m_categories).arg(found);
    else if (found == 0)
        status = tr("Aucun article ne contient ces mots");
    else
        status = found == 1 ? tr("1 article trouvé") : tr("%1 articles trouvés").arg(found);
    // Unread categories are named only at the end, as until then the status shows progress.
    if (m_categoriesDone >= m_categories && m_categoriesMissing > 0)
        status += tr(" · %n catégorie(s) non lue(s), réessayez plus tard", nullptr, m_categoriesMissing);
    m_statusLabel->setText(status);
}

} // namespace solbargo
