// The window over a day: category taps, catalogue searches and basket changes in a row
// against the demo server (200 by default, SOLBARGO_SOAK_ACTIONS for more: 2,000 for the
// figures of the README). The resident memory is read every hundred actions; the curve is
// printed, and the end is given beside the reading after the first hundred.

#include "app/Page.h"
#include "app/list/ItemListView.h"
#include "bench/ResidentMemory.h"
#include "bench/app/QtBenchmarkMain.h"
#include "tests/app/DemoWindow.h"

#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <stdexcept>
#include <vector>

using namespace solbargo;

namespace {

const char *const Searches[] = {"cordon rj45", "câble",   "hdmi 2 m",    "switch poe", "caméra dôme",
                                "fibre om4",   "clé usb", "disjoncteur", "pince"};

// Action `n`: a category's list, an article of it into the basket, or a search across the
// catalogue, in turn.
void act(DemoWindow &window, int n)
{
    const int round = n / 3;
    switch (n % 3) {
    case 0:
        if (!window.chooseCategory(AllCategories[std::size_t(round) % AllCategories.size()]))
            throw std::runtime_error("a category did not show");
        break;
    case 1: {
        const QStringList shown = window.shownReferences();
        if (!shown.isEmpty() && !window.addToBasket(shown.value(round % int(shown.size())), 1 + round % 3))
            throw std::runtime_error("an article did not go into the basket");
        break;
    }
    case 2: {
        window.backToCategories();
        auto *field = window.find<QLineEdit>("catalogueSearchEdit");
        window.type("catalogueSearchEdit", QString::fromUtf8(Searches[std::size_t(round) % std::size(Searches)]));
        QTest::keyClick(field, Qt::Key_Return);
        if (!window.settle())
            throw std::runtime_error("a search did not end");
        break;
    }
    }
}

void BM_SoakTapsSearchesAndBasket(benchmark::State &state)
{
    bool ok = false;
    const int actions = qEnvironmentVariableIntValue("SOLBARGO_SOAK_ACTIONS", &ok);
    const int count = ok && actions >= 200 ? actions : 200;
    std::vector<double> curve;
    for (auto _ : state) {
        QTemporaryDir home;
        demo::test::DemoServerProcess server;
        useHomeFolder(home.path());
        DemoWindow window(demoSettings(server.port()));
        window.signIn(QStringLiteral("rbs-achats"), QStringLiteral("Fibre2024"));
        if (window.page() != Page::Categories)
            throw std::runtime_error("the demo customer could not sign in");
        curve.clear();
        for (int n = 1; n <= count; ++n) {
            act(window, n - 1);
            if (n % 100 == 0)
                curve.push_back(bench::residentMegabytes());
        }
    }
    for (std::size_t i = 0; i < curve.size(); ++i)
        std::fprintf(stderr, "soak: after %zu actions, %.1f MB resident\n", (i + 1) * 100, curve[i]);
    state.counters["actions"] = count;
    state.counters["after_100_MB"] = curve.front();
    state.counters["end_MB"] = curve.back();
    state.counters["end_over_100"] = curve.back() / curve.front();
}
BENCHMARK(BM_SoakTapsSearchesAndBasket)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);

} // namespace
