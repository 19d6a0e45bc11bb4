// A small call (EchoString) through the proxy on loopback, beside a bare libcurl request
// loop against the same server.
#include "server/proxy/TServerMethods1Client.h"
#include "tests/support/ScriptedServer.h"

#include <benchmark/benchmark.h>
#include <curl/curl.h>

using namespace solbargo;
using solbargo::testing::RecordedRequest;
using solbargo::testing::Reply;
using solbargo::testing::ScriptedServer;

namespace {

ScriptedServer &server()
{
    // Built on the first call and shared by both benchmarks, so they meet the same port and the
    // same canned reply.
    static ScriptedServer s([](const RecordedRequest &) {
        return Reply::json(R"({"result":["Bonjour"]})", "dssession=1.2.3,dssessionexpires=1200000");
    });
    return s;
}

void EchoStringThroughTheProxy(benchmark::State &state)
{
    // Connection and proxy are made before the loop, which also starts the server, so only the
    // calls are timed.
    TDSRestConnection connection;
    connection.Host = QStringLiteral("127.0.0.1");
    connection.Port = server().port();
    TServerMethods1Client proxy(connection);
    for (auto _ : state)
        benchmark::DoNotOptimize(proxy.EchoString(QStringLiteral("Bonjour")));
}
BENCHMARK(EchoStringThroughTheProxy)->Unit(benchmark::kMicrosecond);

size_t discard(char *, size_t size, size_t count, void *)
{
    // libcurl takes any other count as a write error and fails the transfer; without this callback
    // it would print each body to standard output.
    return size * count;
}

void BareLibcurlLoop(benchmark::State &state)
{
    // One handle serves every iteration, which lets libcurl reuse its connection when the server
    // keeps it open.
    CURL *c = curl_easy_init();
    const std::string url =
        "http://127.0.0.1:" + std::to_string(server().port()) + "/datasnap/rest/TServerMethods1/EchoString/Bonjour/";
    curl_easy_setopt(c, CURLOPT_URL, url.c_str());
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, discard);
    for (auto _ : state)
        benchmark::DoNotOptimize(curl_easy_perform(c));
    curl_easy_cleanup(c);
}
BENCHMARK(BareLibcurlLoop)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
