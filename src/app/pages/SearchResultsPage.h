#pragma once

#include "app/list/SearchTexts.h"
#include "app/list/SearchWords.h"
#include "app/pages/PageAnchors.h"
#include "catalogue/Article.h"
#include "catalogue/Category.h"

#include <QDateTime>
#include <QWidget>

#include <array>
#include <vector>

class QFrame;
class QLabel;
class QLineEdit;
class QToolButton;

namespace solbargo {

class ActivityIndicator;
class CategoryLists;
class ItemListView;

// The articles of every category that hold all the words typed on the categories page
// (SearchWords: in any order, without regard to accents or case), each under its category.
// Results are added category by category as their lists arrive, each category's ranked
// (SearchRank) and kept together. The words can be changed on the page itself: a narrower
// search looks only at the results found, a wider one at the lists loaded for this search.
// The list shows the first results at once and takes the others a slice at a time as it is
// scrolled.
class SearchResultsPage final : public QWidget {
    Q_OBJECT

public:
    explicit SearchResultsPage(QWidget *parent = nullptr);

    // Adds each list the search's fetch brings, or says it is missing.
    void follow(const CategoryLists &lists);
    // After a sign-out: no result of the account that left.
    void forget();
    // Empties the results for a new search over that many categories.
    void start(const QString &typed, int categories);
    // Adds the category's articles that hold the words; `savedAt`, when valid, is the time of
    // the kept list read because the server could not be reached.
    void addList(Category category, const ArticleList &articles, const QDateTime &savedAt);
    // A category whose list could not be had at all.
    void addMissing(Category category);
    // The words typed on this page, searched in the lists loaded: the server is not asked.
    void refine(const QString &typed);
    // Whether the server's list of every category is loaded, so that a new search needs none.
    bool hasEveryList() const;
    // A new search over the lists loaded, in the categories' order.
    void searchLoaded(const QString &typed);
    int resultCount() const { return int(m_results.size()); }

signals:
    void backRequested();
    // An article's basket icon, or the article itself: its detail page.
    void articleChosen(const Article &article, Category category);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    // Which edges each control keeps when the window grows.
    void anchorControls();
    void categoryDone();
    void showStatus();
    void showTitle(const QString &typed);
    // Adds the category's articles that hold the words, ranked.
    void appendFound(Category category);
    // Keeps the results that hold the words, ranked again within each category.
    void keepFound();
    // The list shows the results from the first again.
    void showResultsAgain();
    // Adds results not in the list yet, up to that many in the list.
    void fillList(int upTo);
    // The next slice when the list is scrolled near its end.
    void fillNearEnd();

    QFrame *m_toolBar;
    QToolButton *m_backButton;
    QLabel *m_titleLabel;
    QLineEdit *m_searchEdit;
    QLabel *m_statusLabel;
    QLabel *m_offlineLabel;
    ItemListView *m_resultList;
    ActivityIndicator *m_busyIndicator;

    SearchWords m_words;
    QString m_wordsTyped; // as typed, with one blank between words
    // By category, the list last searched with the search texts of its articles: a kept list
    // found again is the same list, and its texts are not made again. They hold the results'
    // articles.
    struct SearchedList {
        ArticleList articles;
        SearchTexts texts;
        bool fromServer = false;
    };
    std::array<SearchedList, AllCategories.size()> m_searched;
    std::vector<Category> m_arrived; // the categories of this search loaded, in order
    struct Result {
        const Article *article;
        int row; // in its category's list
        Category category;
        SearchRank rank;
    };
    std::vector<Result> m_results;
    int m_categories = 0;
    int m_categoriesDone = 0;
    int m_categoriesMissing = 0;
    QDateTime m_oldestSavedList;
    PageAnchors m_anchors{this};
};

} // namespace solbargo
