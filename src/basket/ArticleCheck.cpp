/*
 * Looks up what the references of some basket lines stand for in the article lists, in at most two
 * rounds of reading. start resets the state and fetches the categories the lines name. The lists
 * received add their wanted articles to m_found, and listsRead, run at the end of a round, either
 * fetches the categories not yet asked for or emits finished. m_asked keeps what was requested,
 * and so ends the search.
 */
#include "basket/ArticleCheck.h"

#include "catalogue/CategoryLists.h"

namespace solbargo {

ArticleCheck::ArticleCheck(RemoteCalls &calls, QObject *parent)
    : QObject(parent), m_lists(new CategoryLists(calls, this))
{
    connect(m_lists, &CategoryLists::listReceived, this,
            [this](Category, const ArticleList &articles, const QDateTime &savedAt) {
                for (const Article &article : *articles) {
                    if (m_wanted.contains(article.reference))
                        m_found.current.insert(article.reference, article);
                }
                if (savedAt.isValid() && (!m_found.oldestSavedList.isValid() || savedAt < m_found.oldestSavedList))
                    m_found.oldestSavedList = savedAt;
            });
    connect(m_lists, &CategoryLists::listMissing, this, [this] { m_found.everyCategoryRead = false; });
    connect(m_lists, &CategoryLists::finished, this, &ArticleCheck::listsRead);
}

void ArticleCheck::setSavedLists(SavedArticleLists *saved)
{
    m_lists->setSavedLists(saved);
}

void ArticleCheck::start(const std::vector<BasketLine> &lines, const QString &account, StockShown stock)
{
    m_running = true;
    m_account = account;
    m_stock = stock;
    m_wanted.clear();
    m_asked.clear();
    m_found = {};
    std::set<Category> first;
    bool everyCategory = false;
    for (const BasketLine &line : lines) {
        m_wanted.insert(line.reference);
        if (line.category)
            first.insert(*line.category);
        else
            everyCategory = true;
    }
    // A line without a category could be in any list, so one such line makes the first round read
    // them all and leaves no second round.
    if (everyCategory)
        first.insert(AllCategories.begin(), AllCategories.end());
    fetch({first.begin(), first.end()});
}

void ArticleCheck::cancel()
{
    m_lists->cancel();
    m_running = false;
}

void ArticleCheck::fetch(const std::vector<Category> &categories)
{
    m_asked.insert(categories.begin(), categories.end());
    m_lists->fetch(m_account, m_stock, categories);
}

void ArticleCheck::listsRead()
{
    // m_wanted is a set and only wanted references enter current, so equal sizes mean nothing is
    // missing, even when two lines share a reference.
    const bool allFound = m_found.current.size() == m_wanted.size();
    if (!allFound && m_asked.size() < AllCategories.size()) {
        std::vector<Category> others;
        for (Category category : AllCategories) {
            if (!m_asked.contains(category))
                others.push_back(category);
        }
        return fetch(others);
    }
    m_running = false;
    emit finished(m_found);
}

} // namespace solbargo
