// A category of 100,000 articles from the demo server on loopback: the whole refresh, from
// the tap to the list shown, against the sum of its parts (query with transfer and decoding,
// loading of the table, filling of the list), and one search keystroke over the items, ranked.

#include "CategoryWindow.h"
#include "app/list/ItemListView.h"
#include "app/list/SearchBox.h"
#include "app/pages/ArticleListPage.h"
#include "bench/app/QtBenchmarkMain.h"
#include "catalogue/Article.h"
#include "catalogue/Catalogue.h"
#include "server/table/TableLoading.h"
#include "tests/app/DemoWindow.h"

#include <QListView>
#include <QRandomGenerator>
#include <QTest>

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

using namespace solbargo;

namespace {

constexpr int ArticleCount = 100'000;

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The demo server with the big category, all in one family under "Autres", and a window
// signed in as a customer showing it.
struct BigCategory : CategoryWindow {
    BigCategory()
        : CategoryWindow({QStringLiteral("--generate-family-articles"), QString::number(ArticleCount)},
                         Category::Others, ArticleCount)
    {
    }
};

// Goes before the application object does.
std::unique_ptr<BigCategory> made;

BigCategory &catalogue()
{
    if (!made) {
        made = std::make_unique<BigCategory>();
        runBeforeQtQuits([] { made.reset(); });
    }
    return *made;
}

// Mean times of the parts, in milliseconds, for the comparison with the whole.
double queryMs = 0, loadMs = 0, fillMs = 0;

void BM_Query(benchmark::State &state)
{
    BigCategory &c = catalogue();
    double total = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        benchmark::DoNotOptimize(c.query());
        total += msSince(start);
    }
    queryMs = total / double(state.iterations());
    state.SetItemsProcessed(state.iterations() * ArticleCount);
}
BENCHMARK(BM_Query)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_LoadTable(benchmark::State &state)
{
    BigCategory &c = catalogue();
    const auto list = c.query();
    TFDMemTable table;
    double total = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        loadSingleDataSet(table, list, ExpectedDataSet::Articles);
        total += msSince(start);
    }
    loadMs = total / double(state.iterations());
}
BENCHMARK(BM_LoadTable)->Unit(benchmark::kMillisecond)->Iterations(20);

// From the loaded table to the list shown: the articles read with their prices, and the page
// filled with them.
void BM_FillList(benchmark::State &state)
{
    BigCategory &c = catalogue();
    TFDMemTable table;
    loadSingleDataSet(table, c.query(), ExpectedDataSet::Articles);
    ArticleListPage page;
    page.resize(380, 640);
    page.show();
    double total = 0;
    for (auto _ : state) {
        state.PauseTiming();
        page.clearForRefresh();
        state.ResumeTiming();
        const auto start = Clock::now();
        page.showArticles(std::make_shared<const std::vector<Article>>(
            articlesOf(table, StockShown::Real, *QRandomGenerator::global())));
        page.findChild<ItemListView *>()->view()->viewport()->repaint();
        total += msSince(start);
    }
    fillMs = total / double(state.iterations());
    state.SetItemsProcessed(state.iterations() * ArticleCount);
}
BENCHMARK(BM_FillList)->Unit(benchmark::kMillisecond)->Iterations(10);

// The tap on the refresh button until the list is shown, everything included.
void BM_TapToList(benchmark::State &state)
{
    BigCategory &c = catalogue();
    double total = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        c.refresh();
        total += msSince(start);
    }
    // Meaningful when the parts ran first, as they do in a full run.
    const double parts = queryMs + loadMs + fillMs;
    state.counters["parts_ms"] = parts;
    state.counters["whole_over_parts"] = parts > 0 ? total / double(state.iterations()) / parts : 0;
}
BENCHMARK(BM_TapToList)->Unit(benchmark::kMillisecond)->Iterations(5);

// One key typed in the search box: the filter over every item, the ranking of those it keeps,
// the selection, the repaint.
void BM_SearchKeystroke(benchmark::State &state, const char *before, const char *after)
{
    BigCategory &c = catalogue();
    if (c.window->articleList()->items().count() < ArticleCount)
        c.refresh();
    SearchBox *box = c.window->find<SearchBox>("articleSearchEdit");
    const QString from = QString::fromUtf8(before);
    const QString to = QString::fromUtf8(after);
    // The items' search texts made first: the first key after a fill has its own benchmark.
    box->setText(QStringLiteral("zzz"));
    for (auto _ : state) {
        state.PauseTiming();
        box->setText(from);
        c.showList();
        state.ResumeTiming();
        box->setText(to);
        c.showList();
    }
    state.counters["shown"] = c.window->articleList()->items().count();
    box->clear();
}
BENCHMARK_CAPTURE(BM_SearchKeystroke, first_letter, "", "c")->Unit(benchmark::kMillisecond);

// The first key typed after the list was filled, half a second after it showed (the items'
// search texts are made while the window is idle), and at once (some are made then).
void BM_FirstKeystrokeAfterFill(benchmark::State &state, int pauseMs)
{
    BigCategory &c = catalogue();
    SearchBox *box = c.window->find<SearchBox>("articleSearchEdit");
    for (auto _ : state) {
        state.PauseTiming();
        c.refresh();
        QTest::qWait(pauseMs);
        state.ResumeTiming();
        box->setText(QStringLiteral("c"));
        c.showList();
    }
    box->clear();
}
BENCHMARK_CAPTURE(BM_FirstKeystrokeAfterFill, after_half_a_second, 500)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_CAPTURE(BM_FirstKeystrokeAfterFill, at_once, 0)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_CAPTURE(BM_SearchKeystroke, narrowing, "cordo", "cordon")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SearchKeystroke, accented, "câbl", "câble")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SearchKeystroke, widening, "cordon rj45 cat6 u/utp gris 1 m (lot 12",
                  "cordon rj45 cat6 u/utp gris 1 m (lot 1")
    ->Unit(benchmark::kMillisecond);
// The ranking's own cases: a number typed (whole numbers only, the designations read for
// whole words), a reference typed whole (shown first), and a widening that ranks most items.
BENCHMARK_CAPTURE(BM_SearchKeystroke, number, "cordon 2", "cordon 2 m")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SearchKeystroke, whole_reference, "gen005000", "gen0050001")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SearchKeystroke, widening_to_every_item, "c m", "m")->Unit(benchmark::kMillisecond);

} // namespace
