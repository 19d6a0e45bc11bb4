// The search across every category without a network: 100,000 articles kept on this
// computer over the nine categories (SOLBARGO_BENCH_ARTICLES sets another count), the server
// out of reach (a loopback port where nothing listens). Timed from the words typed to the
// first results shown, and to the last category; then each letter typed on the results page.

#include "app/pages/SearchResultsPage.h"
#include "bench/ArticleScale.h"
#include "bench/ResidentMemory.h"
#include "catalogue/CategoryLists.h"
#include "catalogue/SavedArticleLists.h"
#include "common/DeploymentSettings.h"
#include "server/proxy/RemoteCalls.h"
#include "server/proxy/TClientModule2.h"
#include "storage/LocalDatabase.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <stdexcept>

using namespace solbargo;

namespace {

const int ArticleCount = bench::scaledArticleCount();
const QString Account = QStringLiteral("CLT001");

const char *const Kinds[] = {"Cordon RJ45 Cat6 U/UTP",
                             "Jarretière optique OM3 LC/SC",
                             "Câble électrique H07RN-F",
                             "Connecteur RJ45 à sertir",
                             "Extendeur HDMI sur RJ45",
                             "Caméra dôme IP",
                             "Switch PoE manageable",
                             "Testeur de câble",
                             "Pince à sertir"};

// A port on the loopback where nothing listens: each call is refused at once.
int refusingPort()
{
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost))
        throw std::runtime_error("no loopback port");
    return probe.serverPort();
}

// The lists of the nine categories, kept once in a scratch database.
struct KeptCatalogue {
    QTemporaryDir folder;
    std::unique_ptr<LocalDatabase> database;
    std::unique_ptr<SavedArticleLists> lists;

    KeptCatalogue()
    {
        if (!folder.isValid())
            throw std::runtime_error("no temporary folder");
        database = std::make_unique<LocalDatabase>(folder.filePath(QStringLiteral("solbargo.sqlite")));
        lists = std::make_unique<SavedArticleLists>(*database);
        const int perCategory = ArticleCount / int(AllCategories.size()) + 1;
        int made = 0;
        for (std::size_t c = 0; c < AllCategories.size(); ++c) {
            auto articles = std::make_shared<std::vector<Article>>();
            for (int i = 0; i < perCategory && made < ArticleCount; ++i, ++made)
                articles->push_back(
                    {.reference = QStringLiteral("R%1").arg(made, 6, 10, QLatin1Char('0')),
                     .designation = QStringLiteral("%1 %2 m gris").arg(QString::fromUtf8(Kinds[c])).arg(i % 97),
                     .stockText = QStringLiteral("Stock: %1").arg(i % 500),
                     .stock = i % 500,
                     .unitPrice = 1.35 + i % 300,
                     .hasPhoto = i % 3 != 0});
            lists->save(Account, AllCategories[c], {QDateTime::currentDateTime(), std::move(articles)});
        }
        // As after a start: the lists are in the file only.
        lists = std::make_unique<SavedArticleLists>(*database);
    }
};

KeptCatalogue &kept()
{
    static KeptCatalogue made;
    return made;
}

// Where the kept lists come from: the lists of the store that received them, with their
// search texts made by an earlier search, or the file, as at the first search after a start.
enum class Lists { InMemory, ReadFromFile };

// The search results page fed by the kept lists, the server out of reach.
struct OfflineSearch {
    DeploymentSettings settings;
    std::unique_ptr<TClientModule2> module;
    RemoteCalls calls;
    CategoryLists lists{calls};
    SearchResultsPage page;
    int received = 0;

    OfflineSearch()
    {
        settings.port = refusingPort();
        module = std::make_unique<TClientModule2>(settings);
        calls.setModule(module.get());
        lists.setSavedLists(kept().lists.get());
        page.resize(380, 640);
        QObject::connect(&lists, &CategoryLists::listReceived,
                         [this](Category category, const ArticleList &articles, const QDateTime &savedAt) {
                             page.addList(category, articles, savedAt);
                             ++received;
                         });
    }
    // `typed` searched as after a Return, until that many categories are on the page.
    void search(const QString &typed, int wanted)
    {
        received = 0;
        page.start(typed, int(AllCategories.size()));
        lists.fetch(Account, StockShown::Real, {AllCategories.begin(), AllCategories.end()});
        while (received < wanted)
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
    void settle()
    {
        lists.cancel();
        calls.waitForAll();
        QCoreApplication::processEvents();
    }
};

// `typed` is searched; the time runs until the first category's results are on the page, or
// until every category's are.
void searchOffline(benchmark::State &state, const QString &typed, bool untilEveryCategory, Lists from = Lists::InMemory)
{
    KeptCatalogue &k = kept();
    OfflineSearch offline;
    const int wanted = untilEveryCategory ? int(AllCategories.size()) : 1;
    if (from == Lists::InMemory) {
        // Once untimed: the search texts are made by the first search after a start.
        offline.search(typed, wanted);
        offline.settle();
    }
    std::unique_ptr<SavedArticleLists> store;
    for (auto _ : state) {
        if (from == Lists::ReadFromFile) {
            state.PauseTiming();
            store = std::make_unique<SavedArticleLists>(*k.database);
            offline.lists.setSavedLists(store.get());
            offline.page.forget();
            state.ResumeTiming();
        }
        offline.search(typed, wanted);
        state.PauseTiming();
        offline.settle();
        state.ResumeTiming();
    }
    state.counters["found"] = offline.page.resultCount();
    state.counters["resident_MB"] = bench::residentMegabytes();
}

void BM_CatalogueSearchFirstResults(benchmark::State &state)
{
    searchOffline(state, QStringLiteral("cordon rj45 gris"), false);
}
BENCHMARK(BM_CatalogueSearchFirstResults)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CatalogueSearchEveryCategory(benchmark::State &state)
{
    searchOffline(state, QStringLiteral("rj45 12"), true);
}
BENCHMARK(BM_CatalogueSearchEveryCategory)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CatalogueSearchFirstAfterStart(benchmark::State &state)
{
    searchOffline(state, QStringLiteral("cordon rj45 gris"), false, Lists::ReadFromFile);
}
BENCHMARK(BM_CatalogueSearchFirstAfterStart)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CatalogueSearchEveryCategoryAfterStart(benchmark::State &state)
{
    searchOffline(state, QStringLiteral("rj45 12"), true, Lists::ReadFromFile);
}
BENCHMARK(BM_CatalogueSearchEveryCategoryAfterStart)->Unit(benchmark::kMillisecond)->UseRealTime();

// Letters typed on the results page once the nine lists are loaded: " cordon" after a
// Return on "rj45", a narrower search at each letter, or deleted letter by letter, a wider
// one. The time is a keystroke's, to the first results in the list; `slowest_ms` is the
// slowest letter's.
void typeOnResults(benchmark::State &state, bool deleting)
{
    const QString start = QStringLiteral("rj45");
    const QString word = QStringLiteral(" cordon");
    OfflineSearch offline;
    offline.search(start, int(AllCategories.size()));
    offline.settle();
    auto *field = offline.page.findChild<QLineEdit *>(QStringLiteral("searchResultsEdit"));
    double slowest = 0;
    const auto timed = [&](auto &&press) {
        const auto begin = std::chrono::steady_clock::now();
        press();
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count();
        slowest = std::max(slowest, ms);
        return ms;
    };
    for (auto _ : state) {
        double total = 0;
        field->setText(deleting ? start + word : start);
        offline.page.refine(field->text());
        for (const QChar letter : word)
            total += deleting ? timed([&] { QTest::keyClick(field, Qt::Key_Backspace); })
                              : timed([&] { QTest::keyClicks(field, QString(letter)); });
        state.SetIterationTime(total / 1000 / double(word.size()));
    }
    state.counters["found"] = offline.page.resultCount();
    state.counters["slowest_ms"] = slowest;
    state.counters["resident_MB"] = bench::residentMegabytes();
}

void BM_CatalogueSearchTypingNarrows(benchmark::State &state)
{
    typeOnResults(state, false);
}
BENCHMARK(BM_CatalogueSearchTypingNarrows)->Unit(benchmark::kMillisecond)->UseManualTime();

void BM_CatalogueSearchDeletingWidens(benchmark::State &state)
{
    typeOnResults(state, true);
}
BENCHMARK(BM_CatalogueSearchDeletingWidens)->Unit(benchmark::kMillisecond)->UseManualTime();

// The nine kept lists read back from the file, as when the application starts offline.
void BM_ReadKeptCatalogueBack(benchmark::State &state)
{
    KeptCatalogue &k = kept();
    std::size_t articles = 0;
    for (auto _ : state) {
        const SavedArticleLists store(*k.database);
        articles = 0;
        for (const Category category : AllCategories)
            articles += store.find(Account, category)->articles->size();
    }
    const QString file = k.database->path();
    state.counters["articles"] = double(articles);
    state.counters["database_MB"] =
        double(QFileInfo(file).size() + QFileInfo(file + QStringLiteral("-wal")).size()) / (1 << 20);
}
BENCHMARK(BM_ReadKeptCatalogueBack)->Unit(benchmark::kMillisecond)->UseRealTime();

// Every kept article in one category.
SavedArticleList largeCategory()
{
    KeptCatalogue &k = kept();
    std::vector<Article> all;
    for (const Category category : AllCategories) {
        const auto list = k.lists->find(Account, category);
        all.insert(all.end(), list->articles->begin(), list->articles->end());
    }
    return {QDateTime::currentDateTime(), std::make_shared<const std::vector<Article>>(std::move(all))};
}

// Keeping a category of 100,000 articles as received, and reading it back when offline.
void BM_KeepLargeCategory(benchmark::State &state)
{
    KeptCatalogue &k = kept();
    const SavedArticleList large = largeCategory();
    for (auto _ : state) {
        k.lists->save(QStringLiteral("LARGE"), Category::Others, large);
        benchmark::DoNotOptimize(SavedArticleLists(*k.database).find(QStringLiteral("LARGE"), Category::Others));
    }
    state.counters["articles"] = double(large.articles->size());
}
BENCHMARK(BM_KeepLargeCategory)->Unit(benchmark::kMillisecond)->UseRealTime();

// What keeping that category costs the window when the list is written in the background,
// as the application keeps the lists it receives; `written_ms` is the time to the file.
void BM_KeepLargeCategoryInBackground(benchmark::State &state)
{
    KeptCatalogue &k = kept();
    const SavedArticleList large = largeCategory();
    double written = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        k.lists->saveInBackground(QStringLiteral("LARGE"), Category::Others, large);
        state.PauseTiming();
        k.lists->waitForWrites();
        written += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        state.ResumeTiming();
    }
    state.counters["articles"] = double(large.articles->size());
    state.counters["written_ms"] = written / double(state.iterations());
}
// A fixed count: the writes, not timed, would otherwise go on for minutes.
BENCHMARK(BM_KeepLargeCategoryInBackground)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

} // namespace
