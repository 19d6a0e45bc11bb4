// The heaviest category of a generated catalogue (network cable, a quarter of it: 25,000
// articles by default, 250,000 of a million with SOLBARGO_BENCH_ARTICLES=1000000) from the
// demo server on loopback: the tap to the list shown, and the list scrolled page by page,
// each page painted (under 16.7 ms keeps 60 frames a second).

#include "CategoryWindow.h"
#include "app/list/ItemListView.h"
#include "bench/ArticleScale.h"
#include "bench/app/QtBenchmarkMain.h"

#include <QListView>
#include <QScrollBar>

#include <benchmark/benchmark.h>

#include <memory>

using namespace solbargo;

namespace {

// Goes before the application object does.
std::unique_ptr<CategoryWindow> made;

CategoryWindow &catalogue()
{
    if (!made) {
        const int count = bench::scaledArticleCount();
        made =
            std::make_unique<CategoryWindow>(QStringList{QStringLiteral("--generate-articles"), QString::number(count)},
                                             Category::NetworkCable, count / 4);
        runBeforeQtQuits([] { made.reset(); });
    }
    return *made;
}

void BM_TapToList(benchmark::State &state)
{
    CategoryWindow &c = catalogue();
    for (auto _ : state)
        c.refresh();
    state.counters["articles"] = c.window->articleList()->items().count();
}
BENCHMARK(BM_TapToList)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// One page further down (back to the top at the end), painted.
void BM_ScrollPage(benchmark::State &state)
{
    CategoryWindow &c = catalogue();
    QScrollBar *bar = c.window->articleList()->view()->verticalScrollBar();
    for (auto _ : state) {
        bar->setValue(bar->value() >= bar->maximum() ? 0 : bar->value() + bar->pageStep());
        c.showList();
    }
    state.counters["articles"] = c.window->articleList()->items().count();
}
BENCHMARK(BM_ScrollPage)->Unit(benchmark::kMillisecond)->UseRealTime();

// A jump to a place far down, as a drag of the scroll bar's handle does, painted.
void BM_ScrollJump(benchmark::State &state)
{
    CategoryWindow &c = catalogue();
    QScrollBar *bar = c.window->articleList()->view()->verticalScrollBar();
    int step = 0;
    for (auto _ : state) {
        step = (step + 7) % 100;
        bar->setValue(int(qint64(bar->maximum()) * step / 100));
        c.showList();
    }
}
BENCHMARK(BM_ScrollJump)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
