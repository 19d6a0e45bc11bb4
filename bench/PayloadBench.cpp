// The whole path of a catalogue reply, from its text to the loaded article table, refresh
// after refresh, beside the floor of the fastest primitives Debian offers for its two heavy
// steps; and the peak memory of ten refreshes.
#include "ArticleData.h"
#include "PeakMemory.h"
#include "server/payload/Base64.h"
#include "server/payload/BinaryStorage.h"
#include "server/payload/DataSetList.h"
#include "server/payload/Zlib.h"
#include "server/proxy/CachedHandles.h"
#include "server/table/TableLoading.h"
#include "server/wire/DBXType.h"
#include "server/wire/ReplyDecoding.h"

#include <benchmark/benchmark.h>
#include <libdeflate.h>
#include <openssl/evp.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>

using namespace solbargo;

namespace {

struct Reply {
    std::string text; // {"result":[<list>]}
    std::string base64; // the dataset's travelling text, with CR LF line breaks
    std::string compressed; // its zlib stream
    std::size_t inflated = 0;
};

const Reply &reply()
{
    static const Reply r = [] {
        Reply r;
        const payload::DataSet articles = bench::articleDataSet(100'000);
        r.inflated = payload::writeBinaryStorage(articles).size();
        const payload::TFDJSONDataSets list({articles});
        r.text = json::write(json::Object{{"result", json::Array{payload::writeDataSetList(list)}}});
        r.base64 = payload::encodeDataSet(articles);
        r.compressed = payload::base64Decode(r.base64);
        return r;
    }();
    return r;
}

// Builds the reply before any timing starts.
void warmUp(const benchmark::State &)
{
    reply();
}

void setSizes(benchmark::State &state)
{
    state.counters["reply_MB"] = double(reply().text.size()) / 1e6;
    state.counters["base64_MB"] = double(reply().base64.size()) / 1e6;
    state.counters["zlib_MB"] = double(reply().compressed.size()) / 1e6;
    state.counters["inflated_MB"] = double(reply().inflated) / 1e6;
}

// A reply body as the HTTP client hands it over: with room past its end for the JSON parser.
ReplyBody replyBodyOf(const std::string &text)
{
    return ReplyBody{json::JsonText(text), {}};
}

// One refresh of the category: the table lets go of the previous refresh's data (its buffers
// go back to the connection's pool), then the reply is read as the proxy reads it and its
// dataset list decoded and loaded into the table. The connection and the table live across
// refreshes, as in the window.
std::size_t refresh(TDSRestConnection &connection, TFDMemTable &table, const ReplyBody &body)
{
    table.Close();
    std::vector<TDSRestParameter> result = {
        {QString(), ParamDirection::Return, DBXType::JsonValue, QStringLiteral("TFDJSONDataSets"), {}}};
    assignReplyOutputs(result, body);
    loadSingleDataSet(table, unmarshalDataSets(std::get<json::JsonText>(result[0].Value), connection),
                      ExpectedDataSet::Articles);
    return table.dataSet()->memoryBytes();
}

void ReplyTextToLoadedTable(benchmark::State &state)
{
    TDSRestConnection connection;
    TFDMemTable table;
    const ReplyBody body = replyBodyOf(reply().text);
    std::size_t tableBytes = refresh(connection, table, body); // the first refresh fills the pool
    for (auto _ : state)
        tableBytes = refresh(connection, table, body);
    state.counters["table_MB"] = double(tableBytes) / 1e6;
    state.counters["table_per_inflated"] = double(tableBytes) / double(reply().inflated);
    setSizes(state);
}
BENCHMARK(ReplyTextToLoadedTable)->Setup(warmUp)->Unit(benchmark::kMillisecond);

// Ten refreshes in a process of their own (the reply text read from a file first): how far
// its memory rose, against one table.
std::string tenRefreshes(const std::vector<std::string> &args)
{
    std::ifstream file(args.at(0), std::ios::binary);
    const ReplyBody body =
        replyBodyOf(std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()));
    TDSRestConnection connection;
    TFDMemTable table;
    std::size_t tableBytes = 0;
    for (int i = 0; i < 10; ++i)
        tableBytes = refresh(connection, table, body);
    return std::to_string(tableBytes);
}

void TenRefreshesPeakMemory(benchmark::State &state)
{
    const std::string path = "/tmp/solbargo-articles-" + std::to_string(::getpid()) + ".json";
    std::ofstream(path, std::ios::binary) << reply().text;
    for (auto _ : state) {
        const bench::PeakMemory peak = bench::peakMemoryOf("tenRefreshes", {path});
        const double tableBytes = std::strtod(peak.outcome.c_str(), nullptr);
        state.counters["growth_MB"] = double(peak.growthBytes) / 1e6;
        state.counters["table_MB"] = tableBytes / 1e6;
        state.counters["growth_per_table"] = double(peak.growthBytes) / tableBytes;
    }
    std::remove(path.c_str());
}
BENCHMARK(TenRefreshesPeakMemory)->Setup(warmUp)->Iterations(1)->Unit(benchmark::kMillisecond);

// libdeflate's zlib decompression and OpenSSL's Base64 decoder on the same bytes, nothing else.
// libdeflate's zlib decompression and OpenSSL's Base64 decoder on the same bytes, nothing
// else: the buffers are made once.
class Floor {
public:
    Floor()
        : m_decompressor(libdeflate_alloc_decompressor()),
          m_inflated(reply().inflated, '\0'),
          m_decoded(reply().base64.size(), '\0')
    {
    }
    ~Floor() { libdeflate_free_decompressor(m_decompressor); }
    Floor(const Floor &) = delete;
    Floor &operator=(const Floor &) = delete;

    std::size_t run()
    {
        EVP_ENCODE_CTX *ctx = EVP_ENCODE_CTX_new();
        EVP_DecodeInit(ctx);
        int out = 0, tail = 0;
        EVP_DecodeUpdate(ctx, reinterpret_cast<unsigned char *>(m_decoded.data()), &out,
                         reinterpret_cast<const unsigned char *>(reply().base64.data()), int(reply().base64.size()));
        EVP_DecodeFinal(ctx, reinterpret_cast<unsigned char *>(m_decoded.data()) + out, &tail);
        EVP_ENCODE_CTX_free(ctx);
        std::size_t actual = 0;
        libdeflate_zlib_decompress(m_decompressor, reply().compressed.data(), reply().compressed.size(),
                                   m_inflated.data(), m_inflated.size(), &actual);
        return actual + std::size_t(out + tail);
    }

private:
    libdeflate_decompressor *m_decompressor;
    std::string m_inflated;
    std::string m_decoded;
};

void FloorLibdeflatePlusOpenSslBase64(benchmark::State &state)
{
    Floor floor;
    for (auto _ : state)
        benchmark::DoNotOptimize(floor.run());
    setSizes(state);
}
BENCHMARK(FloorLibdeflatePlusOpenSslBase64)->Setup(warmUp)->Unit(benchmark::kMillisecond);

// The whole path and the floor taken in turns, so that both meet the same load from
// whatever else runs on the machine: "ratio" is the path's time over the floor's.
void WholePathOverTheFloor(benchmark::State &state)
{
    using Clock = std::chrono::steady_clock;
    TDSRestConnection connection;
    TFDMemTable table;
    const ReplyBody body = replyBodyOf(reply().text);
    Floor floor;
    refresh(connection, table, body); // the first refresh fills the pool
    Clock::duration path{}, floorTime{};
    for (auto _ : state) {
        const auto start = Clock::now();
        benchmark::DoNotOptimize(refresh(connection, table, body));
        const auto middle = Clock::now();
        benchmark::DoNotOptimize(floor.run());
        path += middle - start;
        floorTime += Clock::now() - middle;
    }
    const double iterations = double(state.iterations());
    state.counters["path_ms"] = std::chrono::duration<double, std::milli>(path).count() / iterations;
    state.counters["floor_ms"] = std::chrono::duration<double, std::milli>(floorTime).count() / iterations;
    state.counters["ratio"] = std::chrono::duration<double>(path) / std::chrono::duration<double>(floorTime);
}
BENCHMARK(WholePathOverTheFloor)->Setup(warmUp)->Unit(benchmark::kMillisecond);

// The steps of the path one by one, to see where the time goes.
void StepJsonParse(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(json::parse(reply().text));
}
BENCHMARK(StepJsonParse)->Setup(warmUp)->Unit(benchmark::kMillisecond);

void StepBase64(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(payload::base64Decode(reply().base64));
}
BENCHMARK(StepBase64)->Setup(warmUp)->Unit(benchmark::kMillisecond);

void StepInflate(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(payload::inflateCapped(reply().compressed, std::size_t(256) << 20));
}
BENCHMARK(StepInflate)->Setup(warmUp)->Unit(benchmark::kMillisecond);

// The dataset list read where it lies in the reply text, and decoded.
void StepUnmarshalFromTheReplyText(benchmark::State &state)
{
    TDSRestConnection connection;
    const json::JsonText list = *json::soleElement(*json::findMember(json::JsonText(reply().text), "result"));
    unmarshalDataSets(list, connection); // the first fills the pool
    for (auto _ : state)
        benchmark::DoNotOptimize(unmarshalDataSets(list, connection));
}
BENCHMARK(StepUnmarshalFromTheReplyText)->Setup(warmUp)->Unit(benchmark::kMillisecond);

void StepBinaryStorage(benchmark::State &state)
{
    const std::string binary = payload::writeBinaryStorage(bench::articleDataSet(100'000));
    for (auto _ : state)
        benchmark::DoNotOptimize(payload::readBinaryStorage(binary, "Articles"));
}
BENCHMARK(StepBinaryStorage)->Setup(warmUp)->Unit(benchmark::kMillisecond);

// What a server does with the same table (the demo server writes its replies so).
void StepWriteBinaryStorage(benchmark::State &state)
{
    const payload::DataSet articles = bench::articleDataSet(100'000);
    for (auto _ : state)
        benchmark::DoNotOptimize(payload::writeBinaryStorage(articles));
}
BENCHMARK(StepWriteBinaryStorage)->Setup(warmUp)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    if (const auto code = bench::runMeasuredWork(argc, argv, {{"tenRefreshes", tenRefreshes}}))
        return *code;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
