// The article list at catalogue size: filling it with 100,000 items, the memory each item
// costs beyond its texts, one repaint of the first screen, and one key typed in its search
// box, the items found ranked.

#include "app/list/ItemListView.h"
#include "app/list/SearchBox.h"
#include "app/pages/ItemLayouts.h"

#include <QImage>
#include <QListView>
#include <QPixmap>

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <vector>

using namespace solbargo;

namespace {

constexpr int ArticleCount = 100'000;

struct Article {
    QString designation, reference, stock, price;
    bool photo, sheet;
};

// Made on the first call and kept until the program ends, so every fill copies from the same
// strings.
const std::vector<Article> &articles()
{
    static const std::vector<Article> made = [] {
        std::vector<Article> list;
        list.reserve(ArticleCount);
        for (int i = 0; i < ArticleCount; ++i) {
            // Two articles in three have a photo and one in two a sheet. Article 50 reads "0 m
            // gris", RJ45C6-50, "Stock: 50" and "P.U: 50,90 €", with both; article 0 has a sheet
            // but no photo.
            list.push_back({QStringLiteral("Câble réseau RJ45 cat. 6 F/UTP %1 m gris").arg(i % 50),
                            QStringLiteral("RJ45C6-%1").arg(i), QStringLiteral("Stock: %1").arg(i % 999),
                            QStringLiteral("P.U: %1,90 €").arg(i % 300), i % 3 != 0, i % 2 == 0});
        }
        return list;
    }();
    return made;
}

// The items are given the addresses of these pixmaps, so a Pictures must outlive the list filled
// from it. The benchmarks declare it before the list, which is therefore destroyed first.
struct Pictures {
    QPixmap camera{256, 256}, noPhoto{310, 310}, pdf{300, 300}, basket{128, 128};
    Pictures()
    {
        camera.fill(Qt::cyan);
        noPhoto.fill(Qt::gray);
        pdf.fill(Qt::red);
        basket.fill(Qt::green);
    }
};

// Adds to whatever the list already holds, so a caller that fills repeatedly has to clear the
// items between rounds.
void fill(ItemListView &list, const Pictures &pictures)
{
    static const QString sheetMark = QStringLiteral("[ FT ]");
    list.beginUpdate();
    for (const Article &article : articles()) {
        ListItem item = list.items().add();
        item.setText(ArticlePart::Designation, article.designation);
        item.setText(ArticlePart::Reference, article.reference);
        item.setText(ArticlePart::Stock, article.stock);
        item.setText(ArticlePart::UnitPrice, article.price);
        // An article without a sheet gets an empty mark here and a null picture below; the others
        // all share the one static string.
        item.setText(ArticlePart::SheetMark, article.sheet ? sheetMark : QString());
        item.setPicture(ArticlePart::Photo, article.photo ? &pictures.camera : &pictures.noPhoto);
        item.setPicture(ArticlePart::Sheet, article.sheet ? &pictures.pdf : nullptr);
        item.setPicture(ArticlePart::Basket, &pictures.basket);
    }
    list.endUpdate();
    list.setSelectedIndex(0);
}

void BM_FillArticleList(benchmark::State &state)
{
    const Pictures pictures;
    ItemListView list(articleItemLayout(), true);
    list.resize(380, 511);
    list.show();
    // Makes the texts now, or the first timed fill would also pay for building 100,000 articles.
    articles();
    for (auto _ : state) {
        fill(list, pictures);
        // Emptying the list is left out of the time, and each round starts again from no items.
        state.PauseTiming();
        list.items().clear();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * ArticleCount);
}
BENCHMARK(BM_FillArticleList)->Unit(benchmark::kMillisecond);

void BM_MemoryPerItem(benchmark::State &state)
{
    const Pictures pictures;
    ItemListView list(articleItemLayout(), true);
    list.resize(380, 511);
    list.show();
    articles(); // the texts exist before the list and are shared with it
    double perItem = 0;
    for (auto _ : state) {
        // Bytes in use in malloc's arenas, read right before and right after the fill so that only
        // its growth counts: 40,000,000 bytes more would give 400 per item.
        const size_t before = mallinfo2().uordblks;
        fill(list, pictures);
        const size_t after = mallinfo2().uordblks;
        perItem = double(after - before) / ArticleCount;
        state.PauseTiming();
        list.items().clear();
        state.ResumeTiming();
    }
    // Each round overwrites perItem, so the counter shows the last of the three.
    state.counters["bytes_per_item"] = perItem;
}
BENCHMARK(BM_MemoryPerItem)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_RepaintFirstScreen(benchmark::State &state)
{
    const Pictures pictures;
    ItemListView list(articleItemLayout(), true);
    list.resize(380, 511);
    list.show();
    fill(list, pictures);
    QWidget *viewport = list.view()->viewport();
    // Rendering into an image of the viewport's size paints what is visible at once, without
    // waiting for the event loop to deliver a paint event.
    QImage screen(viewport->size(), QImage::Format_ARGB32_Premultiplied);
    viewport->render(&screen); // scaled pictures are made once, on the first paint
    for (auto _ : state) {
        viewport->render(&screen);
        benchmark::DoNotOptimize(screen.constBits());
    }
}
BENCHMARK(BM_RepaintFirstScreen)->Unit(benchmark::kMicrosecond);

// From `before` to `after` in the search box: the filter, the ranking of what it keeps and
// the repaint, the items' search texts made beforehand as the idle window makes them.
void BM_SearchKeystroke(benchmark::State &state, const char *before, const char *after)
{
    const Pictures pictures;
    ItemListView list(articleItemLayout(), true);
    list.rankSearchBy(ArticlePart::Reference, ArticlePart::Designation);
    list.resize(380, 511);
    list.show();
    fill(list, pictures);
    // Without this, the first search would have to make these texts itself and its time would be
    // mixed with that of the key.
    list.items().makeSearchTexts(0, ArticleCount);
    QWidget *viewport = list.view()->viewport();
    QImage screen(viewport->size(), QImage::Format_ARGB32_Premultiplied);
    const QString from = QString::fromUtf8(before);
    const QString to = QString::fromUtf8(after);
    for (auto _ : state) {
        state.PauseTiming();
        // Goes back to the starting text off the clock. Without it, every round after the first
        // would set a text the box already has, and nothing would change.
        list.searchBox()->setText(from);
        state.ResumeTiming();
        list.searchBox()->setText(to);
        viewport->render(&screen);
    }
    // Read after the last round, when the box holds the second text, so it counts what that search
    // left in the list.
    state.counters["shown"] = list.items().count();
}
BENCHMARK_CAPTURE(BM_SearchKeystroke, first_letter, "", "c")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SearchKeystroke, narrowing, "câbl", "câble")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SearchKeystroke, number, "rj45 1", "rj45 12")->Unit(benchmark::kMillisecond);
// Eleven references begin with the first text, RJ45C6-5000 and RJ45C6-50000 to RJ45C6-50009; the
// added 0 fits only RJ45C6-50000.
BENCHMARK_CAPTURE(BM_SearchKeystroke, whole_reference, "rj45c6-5000", "rj45c6-50000")->Unit(benchmark::kMillisecond);
// A deletion rather than a typed letter: every designation contains an m, so the ranking has the
// whole catalogue to sort.
BENCHMARK_CAPTURE(BM_SearchKeystroke, widening_to_every_item, "c m", "m")->Unit(benchmark::kMillisecond);

} // namespace
