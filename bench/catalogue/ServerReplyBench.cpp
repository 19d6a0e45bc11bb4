// The demo server's answer to a 100,000-article category on loopback, from the request to the
// last byte of the reply: kept encoded (asked again) and built afresh (criteria never asked
// before, the same rows). The reply is read by a bare HTTP client, not decoded.

#include "server/wire/HttpClient.h"
#include "tests/demo-server/DemoServerProcess.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include <memory>
#include <stdexcept>

using namespace solbargo;

namespace {

constexpr int ArticleCount = 100'000;
// "Autres", where the generated articles are.
const QByteArray OthersCriteria = "and%20(F_Article.CL_No1%20not%20in%20(2144,997,996,995,994,992,990,989";

// The server with the big category, and a session signed in as the customer.
struct Server {
    demo::test::DemoServerProcess process{
        {QStringLiteral("--generate-family-articles"), QString::number(ArticleCount)}};
    HttpClient http;
    QByteArray session;
    int fresh = 0;

    Server()
    {
        const HttpResponse signedIn = get("Get_ClientArticlesUserNames/rbs-achats/Fibre2024/");
        const QByteArray pragma = signedIn.header("Pragma");
        session = pragma.mid(pragma.indexOf('=') + 1).split(',').value(0);
        if (signedIn.status != 200 || session.isEmpty())
            throw std::runtime_error("the demo customer could not sign in");
    }

    HttpResponse get(const QByteArray &call)
    {
        HttpRequest r;
        r.url = "http://127.0.0.1:" + QByteArray::number(process.port()) + "/datasnap/rest/TServerMethods1/" + call;
        r.headers = {{"Accept", "application/JSON"}};
        if (!session.isEmpty())
            r.headers.append({"Pragma", "dssession=" + session});
        r.totalTimeoutMs = 120'000;
        HttpResponse response = http.perform(r);
        if (response.status != 200)
            throw std::runtime_error("the server answered " + std::to_string(response.status));
        return response;
    }

    // `extraFamily` 0 for the category as the application asks for it; any other number is
    // left out too, which changes nothing in the rows but makes criteria never seen before.
    std::size_t category(int extraFamily)
    {
        const QByteArray extra = extraFamily ? "," + QByteArray::number(extraFamily) : QByteArray();
        return get("Get_ClientArticlesCatalogueNames/CLT001/" + OthersCriteria + extra + "))/").body.size();
    }
};

std::unique_ptr<Server> made;

Server &server()
{
    if (!made)
        made = std::make_unique<Server>();
    return *made;
}

void BM_CategoryKept(benchmark::State &state)
{
    Server &s = server();
    std::size_t bytes = s.category(0); // kept from now on
    for (auto _ : state)
        bytes = s.category(0);
    state.counters["reply_bytes"] = double(bytes);
    state.SetItemsProcessed(state.iterations() * ArticleCount);
}
BENCHMARK(BM_CategoryKept)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_CategoryBuilt(benchmark::State &state)
{
    Server &s = server();
    std::size_t bytes = 0;
    for (auto _ : state)
        bytes = s.category(100'000 + ++s.fresh);
    state.counters["reply_bytes"] = double(bytes);
    state.SetItemsProcessed(state.iterations() * ArticleCount);
}
BENCHMARK(BM_CategoryBuilt)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    made.reset();
    return 0;
}
