/*
 * Runs one check at a time over shared members: start resets them and fetches the category lists,
 * each list received adds its wanted articles to m_listed, and the end of the fetch turns lines
 * and articles into the report.
 */
#include "basket/QuickOrderCheck.h"

#include "catalogue/CategoryLists.h"

namespace solbargo {

QuickOrderCheck::QuickOrderCheck(RemoteCalls &calls, QObject *parent)
    : QObject(parent), m_lists(new CategoryLists(calls, this))
{
    connect(m_lists, &CategoryLists::listReceived, this,
            [this](Category category, const ArticleList &articles, const QDateTime &savedAt) {
                collectListed(m_wanted, category, *articles, m_listed);
                // Keeps the earliest valid time; it stays invalid when no list brought one.
                if (savedAt.isValid() && (!m_oldestSavedList.isValid() || savedAt < m_oldestSavedList))
                    m_oldestSavedList = savedAt;
            });
    connect(m_lists, &CategoryLists::listMissing, this, [this] { m_everyCategoryRead = false; });
    connect(m_lists, &CategoryLists::finished, this, [this] {
        QuickOrderReport report = reportOf(m_lines, m_listed);
        report.everyCategoryRead = m_everyCategoryRead;
        report.oldestSavedList = m_oldestSavedList;
        // Cleared before finished is emitted, so a slot may start another check at once; the
        // report is a local that a restart does not touch.
        setRunning(false);
        emit finished(report);
    });
}

void QuickOrderCheck::setSavedLists(SavedArticleLists *saved)
{
    m_lists->setSavedLists(saved);
}

void QuickOrderCheck::start(QuickOrderLines lines, const QString &account, StockShown stock)
{
    m_lines = std::move(lines);
    // Taken from m_lines, as lines has just been moved from.
    m_wanted = wantedReferences(m_lines);
    m_listed.clear();
    m_everyCategoryRead = true;
    m_oldestSavedList = {};
    // Set before the fetch, so that an end reached within that call would not be overwritten by
    // true.
    setRunning(true);
    m_lists->fetch(account, stock, {AllCategories.begin(), AllCategories.end()});
}

void QuickOrderCheck::cancel()
{
    m_lists->cancel();
    setRunning(false);
}

void QuickOrderCheck::setRunning(bool running)
{
    if (running == std::exchange(m_running, running))
        return;
    emit runningChanged(running);
}

} // namespace solbargo
