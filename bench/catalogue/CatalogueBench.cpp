// A category of 100,000 articles from the demo server on loopback: the whole refresh, from
// the tap to the list shown, against the sum of its parts (query with transfer and decoding,
// loading of the table, filling of the list), and one search keystroke over the items.

#include "CategoryCriteria.h"
#include "DemoServerProcess.h"
#include "TClientModule2.h"
#include "TFormMain.h"
#include "list/ItemListView.h"
#include "list/SearchBox.h"
#include "table/TableLoading.h"
#include "widgets/ActivityIndicator.h"
#include "widgets/TabControl.h"

#include <QApplication>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <stdexcept>

using namespace solbargo;

namespace {

constexpr int ArticleCount = 100'000;

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The demo server with the big category, and a window signed in as a customer with that
// category chosen. Made once, on first use.
struct Catalogue {
    QTemporaryDir home;
    demo::test::DemoServerProcess server{{QStringLiteral("--generate-articles"), QString::number(ArticleCount)}};
    DeploymentSettings settings;
    std::unique_ptr<TClientModule2> module;
    std::unique_ptr<TFormMain> form;

    Catalogue()
    {
        // The sign-in remembers its login in the home folder: a scratch one, not the user's.
        if (!home.isValid())
            throw std::runtime_error("no temporary folder");
        qputenv("HOME", home.path().toLocal8Bit());
        settings.port = server.port();
        settings.totalTimeoutMs = 120'000;
        form = std::make_unique<TFormMain>(settings);
        module = std::make_unique<TClientModule2>(settings);
        form->setClientModule(module.get());
        form->show();
        form->Edit1->setText(QStringLiteral("rbs-achats"));
        form->edtPassword->setText(QStringLiteral("Fibre2024"));
        form->Button1Click(form->Button1);
        if (form->Clt.isEmpty())
            throw std::runtime_error("the demo customer could not sign in");
        // The generated family falls under "Autres".
        form->ClNo = family::Others;
        form->SqlLigne = categoryCriteria(family::Others);
        form->TabControl1->SetActiveTab(form->TabItem2);
    }

    std::shared_ptr<const TFDJSONDataSets> query()
    {
        return module->ServerMethods1Client()->Get_ClientArticlesCatalogueNames(form->Clt, form->SqlLigne);
    }

    void showList()
    {
        QListView *view = form->ListView1->view();
        view->viewport()->repaint();
    }

    // Taps the refresh button and returns when the list is shown.
    void refresh()
    {
        form->Button2Click(form->Button2);
        // Sleeps until the next event: the completion is one, queued by the task.
        while (!form->AniIndicator2->isHidden())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        showList();
        if (form->ListView1->items().count() < ArticleCount)
            throw std::runtime_error("the refresh did not show the category");
    }
};

// Goes before the application object does.
std::unique_ptr<Catalogue> made;

Catalogue &catalogue()
{
    if (!made)
        made = std::make_unique<Catalogue>();
    return *made;
}

// Mean times of the parts, in milliseconds, for the comparison with the whole.
double queryMs = 0, loadMs = 0, fillMs = 0;

void BM_Query(benchmark::State &state)
{
    Catalogue &c = catalogue();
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
    Catalogue &c = catalogue();
    const auto list = c.query();
    TFDMemTable table;
    double total = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        LoadArticleTable(table, list);
        total += msSince(start);
    }
    loadMs = total / double(state.iterations());
}
BENCHMARK(BM_LoadTable)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_FillList(benchmark::State &state)
{
    Catalogue &c = catalogue();
    LoadArticleTable(c.form->FDMemTableListeArticles, c.query());
    double total = 0;
    for (auto _ : state) {
        state.PauseTiming();
        c.form->ListView1->items().clear();
        state.ResumeTiming();
        const auto start = Clock::now();
        c.form->FillArticleList();
        c.showList();
        total += msSince(start);
    }
    fillMs = total / double(state.iterations());
    state.SetItemsProcessed(state.iterations() * ArticleCount);
}
BENCHMARK(BM_FillList)->Unit(benchmark::kMillisecond)->Iterations(10);

// The tap on the refresh button until the list is shown, everything included.
void BM_TapToList(benchmark::State &state)
{
    Catalogue &c = catalogue();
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

// One key typed in the search box: the filter over every item, the selection, the repaint.
void BM_SearchKeystroke(benchmark::State &state, const char *before, const char *after)
{
    Catalogue &c = catalogue();
    if (c.form->ListView1->items().count() < ArticleCount)
        c.refresh();
    QLineEdit *box = c.form->SearchBox;
    const QString from = QString::fromUtf8(before);
    const QString to = QString::fromUtf8(after);
    for (auto _ : state) {
        state.PauseTiming();
        box->setText(from);
        c.showList();
        state.ResumeTiming();
        box->setText(to);
        c.showList();
    }
    state.counters["shown"] = c.form->ListView1->items().count();
    box->clear();
}
BENCHMARK_CAPTURE(BM_SearchKeystroke, first_letter, "", "c")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SearchKeystroke, narrowing, "cordo", "cordon")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SearchKeystroke, accented, "câbl", "câble")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SearchKeystroke, widening, "cordon rj45 cat6 u/utp gris 1 m (lot 12", "cordon rj45 cat6 u/utp gris 1 m (lot 1")
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    made.reset();
    return 0;
}
