#pragma once

#include "catalogue/Category.h"
#include "server/proxy/TClientModule2.h"
#include "tests/app/DemoWindow.h"

#include <QStringList>
#include <QTemporaryDir>

#include <memory>

// The demo server started with these arguments, and a window signed in as a customer
// showing one category of at least `articleCount` articles.
struct CategoryWindow {
    CategoryWindow(const QStringList &serverArguments, solbargo::Category shown, int articleCount);

    std::shared_ptr<const solbargo::TFDJSONDataSets> query();
    void showList();
    // Taps the refresh button and returns when the list is shown.
    void refresh();

    const solbargo::Category category;
    const int articleCount;
    QTemporaryDir home;
    solbargo::demo::test::DemoServerProcess server;
    std::unique_ptr<DemoWindow> window;
    solbargo::TClientModule2 module{settings()};

private:
    solbargo::DeploymentSettings settings() const;
};
