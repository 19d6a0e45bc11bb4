// The whole path of a catalogue reply, from its text to the loaded article table, beside
// the floor of the fastest primitives Debian offers for its two heavy steps.
#include "ArticleData.h"
#include "CachedHandles.h"
#include "payload/Base64.h"
#include "payload/BinaryStorage.h"
#include "payload/DataSetList.h"
#include "payload/Zlib.h"
#include "table/TableLoading.h"

#include <benchmark/benchmark.h>
#include <libdeflate.h>
#include <openssl/evp.h>

using namespace solbargo;

namespace {

struct Reply {
    std::string text;       // {"result":[<list>]}
    std::string base64;     // the dataset's travelling text, with CR LF line breaks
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

void ReplyTextToLoadedTable(benchmark::State &state)
{
    TDSRestConnection connection;
    for (auto _ : state) {
        const json::Value body = json::parse(reply().text);
        const auto list = unmarshalDataSets(body.find("result")->asArray().front(), connection);
        TFDMemTable table;
        loadSingleDataSet(table, list, ExpectedDataSet::Articles);
        benchmark::DoNotOptimize(table.RecordCount());
        state.counters["table_MB"] = double(table.dataSet()->memoryBytes()) / 1e6;
        state.counters["table_per_inflated"] = double(table.dataSet()->memoryBytes()) / double(reply().inflated);
    }
    setSizes(state);
}
BENCHMARK(ReplyTextToLoadedTable)->Setup(warmUp)->Unit(benchmark::kMillisecond);

// libdeflate's zlib decompression and OpenSSL's Base64 decoder on the same bytes, nothing else.
void FloorLibdeflatePlusOpenSslBase64(benchmark::State &state)
{
    libdeflate_decompressor *d = libdeflate_alloc_decompressor();
    std::string inflated(reply().inflated, '\0');
    std::string decoded(reply().base64.size(), '\0');
    for (auto _ : state) {
        EVP_ENCODE_CTX *ctx = EVP_ENCODE_CTX_new();
        EVP_DecodeInit(ctx);
        int out = 0, tail = 0;
        EVP_DecodeUpdate(ctx, reinterpret_cast<unsigned char *>(decoded.data()), &out,
                         reinterpret_cast<const unsigned char *>(reply().base64.data()), int(reply().base64.size()));
        EVP_DecodeFinal(ctx, reinterpret_cast<unsigned char *>(decoded.data()) + out, &tail);
        EVP_ENCODE_CTX_free(ctx);
        std::size_t actual = 0;
        libdeflate_zlib_decompress(d, reply().compressed.data(), reply().compressed.size(), inflated.data(),
                                   inflated.size(), &actual);
        benchmark::DoNotOptimize(actual + std::size_t(out + tail));
    }
    libdeflate_free_decompressor(d);
    setSizes(state);
}
BENCHMARK(FloorLibdeflatePlusOpenSslBase64)->Setup(warmUp)->Unit(benchmark::kMillisecond);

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

void StepUnmarshalFromParsedReply(benchmark::State &state)
{
    TDSRestConnection connection;
    const json::Value body = json::parse(reply().text);
    for (auto _ : state)
        benchmark::DoNotOptimize(unmarshalDataSets(body.find("result")->asArray().front(), connection));
}
BENCHMARK(StepUnmarshalFromParsedReply)->Setup(warmUp)->Unit(benchmark::kMillisecond);

void StepBinaryStorage(benchmark::State &state)
{
    const std::string binary = payload::writeBinaryStorage(bench::articleDataSet(100'000));
    for (auto _ : state)
        benchmark::DoNotOptimize(payload::readBinaryStorage(binary, "Articles"));
}
BENCHMARK(StepBinaryStorage)->Setup(warmUp)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
