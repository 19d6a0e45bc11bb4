#include "CategoryWindow.h"

#include "app/list/ItemListView.h"
#include "server/table/TableLoading.h"

#include <QListView>

#include <stdexcept>

using namespace solbargo;

CategoryWindow::CategoryWindow(const QStringList &serverArguments, Category shown, int count)
    : category(shown), articleCount(count), server(serverArguments)
{
    // The sign-in remembers its login in the home folder: a scratch one, not the user's.
    if (!home.isValid())
        throw std::runtime_error("no temporary folder");
    useHomeFolder(home.path());
    window = std::make_unique<DemoWindow>(settings());
    window->signIn(QStringLiteral("rbs-achats"), QStringLiteral("Fibre2024"));
    if (window->page() != Page::Categories)
        throw std::runtime_error("the demo customer could not sign in");
    if (!window->chooseCategory(category) || window->articleList()->items().count() < articleCount)
        throw std::runtime_error("the big category did not show");
    module.ServerMethods1Client()->Get_ClientArticlesUserNames(QStringLiteral("rbs-achats"),
                                                               QStringLiteral("Fibre2024"));
}

DeploymentSettings CategoryWindow::settings() const
{
    DeploymentSettings settings = demoSettings(server.port());
    settings.totalTimeoutMs = 120'000;
    return settings;
}

std::shared_ptr<const TFDJSONDataSets> CategoryWindow::query()
{
    return module.ServerMethods1Client()->Get_ClientArticlesCatalogueNames(QStringLiteral("CLT001"),
                                                                           categoryCriteria(category));
}

void CategoryWindow::showList()
{
    window->articleList()->view()->viewport()->repaint();
}

void CategoryWindow::refresh()
{
    window->tap("refreshButton");
    if (!window->waitForList() || !window->settle())
        throw std::runtime_error("the refresh did not end");
    showList();
    if (window->articleList()->items().count() < articleCount)
        throw std::runtime_error("the refresh did not show the category");
}
