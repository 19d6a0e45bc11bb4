// The demo catalogue at a distributor's size: the demo server started with
// --generate-articles on a seeded database, timed until it listens, with the size of its
// database and its resident memory then.

#include "bench/ArticleScale.h"
#include "bench/ResidentMemory.h"
#include "tests/demo-server/DemoServerProcess.h"

#include <QFile>
#include <QFileInfo>

#include <benchmark/benchmark.h>

#include <optional>

using namespace solbargo;

namespace {

void BM_GenerateCatalogue(benchmark::State &state)
{
    const int count = bench::scaledArticleCount();
    double megabytes = 0, resident = 0;
    for (auto _ : state) {
        std::optional<demo::test::DemoServerProcess> server;
        server.emplace(QStringList{QStringLiteral("--generate-articles"), QString::number(count)});
        state.PauseTiming();
        megabytes = double(QFileInfo(server->databasePath()).size()) / (1 << 20);
        resident = bench::residentMegabytes(server->processId());
        server.reset(); // its folder goes too: not part of the time
        state.ResumeTiming();
    }
    state.counters["articles"] = count;
    state.counters["database_MB"] = megabytes;
    state.counters["server_resident_MB"] = resident;
}
BENCHMARK(BM_GenerateCatalogue)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

} // namespace

BENCHMARK_MAIN();
