// Peak memory of the client for replies a hostile server could send: a dataset that
// inflates to millions of empty rows, several of them in one reply, a photo sent as a JSON
// byte array, datasets whose name dictionary is all zeros (an empty name every two bytes),
// long flat JSON arrays for a dataset list, and solbargo-cli decoding or calling some of
// them. Each case runs in a child process against a loopback server, in a process of its
// own; "growth_MB" is how far that process's resident memory rose.
#include "PeakMemory.h"
#include "server/proxy/TServerMethods1Client.h"
#include "tests/support/HostileReplies.h"
#include "tests/support/ScriptedServer.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <fstream>

using namespace solbargo;
using solbargo::testing::RecordedRequest;
using solbargo::testing::Reply;
using solbargo::testing::ScriptedServer;

namespace {

void report(benchmark::State &state, const bench::PeakMemory &peak, std::size_t replyBytes)
{
    state.counters["growth_MB"] = double(peak.growthBytes) / 1e6;
    state.counters["reply_MB"] = double(replyBytes) / 1e6;
    state.SetLabel(peak.outcome);
}

// The work of the measured process: one call to the loopback server on the given port.
TDSRestConnection &connectionTo(const std::vector<std::string> &args)
{
    static TDSRestConnection connection;
    connection.Host = QStringLiteral("127.0.0.1");
    connection.Port = std::stoi(args.at(0));
    return connection;
}

std::string loadDataSets(const std::vector<std::string> &args)
{
    TServerMethods1Client proxy(connectionTo(args));
    const auto list = proxy.Get_ClientArticlesCatalogueNames(QStringLiteral("C1"), QStringLiteral("x"));
    std::size_t rows = 0;
    for (int i = 0; i < list->count(); ++i)
        rows += list->dataSet(i).rowCount();
    return "loaded " + std::to_string(rows) + " rows";
}

std::string guestSignIn(const std::vector<std::string> &args)
{
    TServerMethods1Client proxy(connectionTo(args));
    const auto list = proxy.Get_ClientArticlesUserNames(QStringLiteral("INVIT"), QStringLiteral("SB24"));
    return "loaded " + std::to_string(list ? list->count() : 0) + " datasets";
}

std::string fetchPhoto(const std::vector<std::string> &args)
{
    TServerMethods1Client proxy(connectionTo(args));
    qint64 size = 0;
    const TStream bytes = proxy.GetPhoto(QStringLiteral("photo.jpg"), size);
    return "received " + std::to_string(bytes.size()) + " bytes";
}

// Serves `body` to every call while a fresh process does the work.
void measureCall(benchmark::State &state, const std::string &body, const std::string &work)
{
    ScriptedServer server([&body](const RecordedRequest &) { return Reply::json(body); });
    for (auto _ : state)
        report(state, bench::peakMemoryOf(work, {std::to_string(server.port())}), body.size());
}

void AmplifyingDataSet(benchmark::State &state)
{
    measureCall(state, testing::amplifyingReply(1), "loadDataSets");
}
BENCHMARK(AmplifyingDataSet)->Iterations(1)->Unit(benchmark::kMillisecond);

void FourAmplifyingDataSetsInOneReply(benchmark::State &state)
{
    measureCall(state, testing::amplifyingReply(4), "loadDataSets");
}
BENCHMARK(FourAmplifyingDataSetsInOneReply)->Iterations(1)->Unit(benchmark::kMillisecond);

void PhotoAsJsonByteArray128MB(benchmark::State &state)
{
    measureCall(state, testing::photoByteArrayReply(std::size_t(128) << 20), "fetchPhoto");
}
BENCHMARK(PhotoAsJsonByteArray128MB)->Iterations(1)->Unit(benchmark::kMillisecond);

// solbargo-cli decode of a reply kept in a file.
void measureCliDecode(benchmark::State &state, const std::string &body)
{
    const std::string path = "/tmp/solbargo-hostile-reply-" + std::to_string(::getpid()) + ".json";
    std::ofstream(path, std::ios::binary) << body;
    for (auto _ : state)
        report(state, bench::peakMemoryOfProgram({SOLBARGO_CLI, "decode", path}), body.size());
    std::remove(path.c_str());
}

void CliDecodeOfTheAmplifyingReply(benchmark::State &state)
{
    measureCliDecode(state, testing::amplifyingReply(1));
}
BENCHMARK(CliDecodeOfTheAmplifyingReply)->Iterations(1)->Unit(benchmark::kMillisecond);

void ZeroDictionary46KB(benchmark::State &state)
{
    measureCall(state, testing::zeroDictionaryReply(std::size_t(31) << 20), "loadDataSets");
}
BENCHMARK(ZeroDictionary46KB)->Iterations(1)->Unit(benchmark::kMillisecond);

void ZeroDictionary348KB(benchmark::State &state)
{
    measureCall(state, testing::zeroDictionaryReply(std::size_t(234) << 20), "loadDataSets");
}
BENCHMARK(ZeroDictionary348KB)->Iterations(1)->Unit(benchmark::kMillisecond);

void CliDecodeOfTheZeroDictionary348KB(benchmark::State &state)
{
    measureCliDecode(state, testing::zeroDictionaryReply(std::size_t(234) << 20));
}
BENCHMARK(CliDecodeOfTheZeroDictionary348KB)->Iterations(1)->Unit(benchmark::kMillisecond);

void FlatArray80MBToTheGuestSignIn(benchmark::State &state)
{
    measureCall(state, testing::flatArrayReply(80'000'000), "guestSignIn");
}
BENCHMARK(FlatArray80MBToTheGuestSignIn)->Iterations(1)->Unit(benchmark::kMillisecond);

void FlatArray200MBToTheGuestSignIn(benchmark::State &state)
{
    measureCall(state, testing::flatArrayReply(200'000'000), "guestSignIn");
}
BENCHMARK(FlatArray200MBToTheGuestSignIn)->Iterations(1)->Unit(benchmark::kMillisecond);

// solbargo-cli call of the guest sign-in, answered with a flat array of 200 MB.
void CliCallAnsweredWithAFlatArray200MB(benchmark::State &state)
{
    const std::string body = testing::flatArrayReply(200'000'000);
    ScriptedServer server([&body](const RecordedRequest &) { return Reply::json(body); });
    for (auto _ : state)
        report(state,
               bench::peakMemoryOfProgram({SOLBARGO_CLI, "--host", "127.0.0.1", "--port", std::to_string(server.port()),
                                           "call", "Get_ClientArticlesUserNames", "INVIT", "SB24"}),
               body.size());
}
BENCHMARK(CliCallAnsweredWithAFlatArray200MB)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    if (const auto code = bench::runMeasuredWork(
            argc, argv, {{"loadDataSets", loadDataSets}, {"guestSignIn", guestSignIn}, {"fetchPhoto", fetchPhoto}}))
        return *code;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
