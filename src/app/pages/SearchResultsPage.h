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
class QToolButton;

namespace solbargo {

class ActivityIndicator;
class CategoryLists;
class ItemListView;

// The articles of every category that hold all the words typed on the categories page
// (SearchWords: in any order, without regard to accents or case), each under its category.
// Results are added category by category as their lists arrive, each category's ranked
// (SearchRank) and kept together.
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

    QFrame *m_toolBar;
    QToolButton *m_backButton;
    QLabel *m_titleLabel;
    QLabel *m_statusLabel;
    QLabel *m_offlineLabel;
    ItemListView *m_resultList;
    ActivityIndicator *m_busyIndicator;

    SearchWords m_words;
    std::vector<ArticleList> m_listsShown; // hold the articles found
    // By category, the list last searched with the search texts of its articles: a kept list
    // found again is the same list, and its texts are not made again.
    struct SearchedList {
        ArticleList articles;
        SearchTexts texts;
    };
    std::array<SearchedList, AllCategories.size()> m_searched;
    struct Result {
        const Article *article;
        Category category;
    };
    std::vector<Result> m_results;
    int m_categories = 0;
    int m_categoriesDone = 0;
    int m_categoriesMissing = 0;
    QDateTime m_oldestSavedList;
    PageAnchors m_anchors{this};
};

} // namespace solbargo
