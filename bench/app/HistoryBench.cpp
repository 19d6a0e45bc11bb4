// "Mes commandes" with 5,000 orders kept: reading the account's list from the local database
// and showing it, reopening one order whole, and "Déjà commandés" (the articles of those
// orders, each once, the most recent first).

#include "app/pages/BoughtBeforePage.h"
#include "app/pages/HistoryPage.h"
#include "basket/OrderHistory.h"
#include "storage/LocalDatabase.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>
#include <stdexcept>

using namespace solbargo;

namespace {

constexpr int OrderCount = 5'000;
const QString Account = QStringLiteral("CLT001");

// A database in a scratch folder holding the orders of two accounts, made once.
struct KeptOrders {
    // Members are destroyed in reverse order, so history goes first, then the database it was
    // built on, and the folder is removed from disk last.
    QTemporaryDir folder;
    std::unique_ptr<LocalDatabase> database;
    std::unique_ptr<OrderHistory> history;
    // Id of one order of Account, set at the end of the constructor once all the orders are
    // recorded.
    qint64 someId = 0;

    KeptOrders()
    {
        if (!folder.isValid())
            throw std::runtime_error("no temporary folder");
        database = std::make_unique<LocalDatabase>(folder.filePath(QStringLiteral("solbargo.sqlite")));
        history = std::make_unique<OrderHistory>(*database);
        // An order document is about 12 KB of HTML.
        const QString document = QStringLiteral("<html>") + QString(12'000, u'x') + QStringLiteral("</html>");
        // Nothing asks for the second account's orders. They bring the database to 10,000, so each
        // reading of Account has as many foreign orders to leave out as it has to return.
        for (const QString &account : {Account, QStringLiteral("CLT003")}) {
            for (int i = 0; i < OrderCount; ++i) {
                PastOrder order;
                order.number = account + QStringLiteral("-20261215-") + QString::number(i);
                // One order an hour, so no two share a time and a higher i is more recent: order
                // 24 is sent a day after order 0.
                order.sentAt = QDateTime(QDate(2026, 1, 1), QTime(8, 0)).addSecs(3600LL * i);
                order.recipient = QStringLiteral("commercial@solbargo.example");
                order.reference = QStringLiteral("CHANTIER-%1").arg(i);
                order.address = QStringLiteral("Dépôt de Brest 12 rue de la Cale");
                order.document = document;
                for (int line = 0; line < 5; ++line)
                    // 2,000 articles in all, each ordered now and then.
                    order.lines.push_back({.reference = QStringLiteral("CAB%1").arg((i * 7 + line * 13) % 2'000),
                                           .designation = QStringLiteral("Cordon RJ45 Cat6 %1 m").arg(line),
                                           .unitPrice = 1.35 + line,
                                           .quantity = line + 1});
                order.total = 42.5;
                history->record(account, order);
            }
        }
        // The id is read back from the list because the orders built above never set one; at()
        // throws if fewer than 2,501 orders come back.
        someId = history->list(Account).at(OrderCount / 2).id;
    }
};

KeptOrders &kept()
{
    // Built on the first call. Each benchmark calls kept() before its loop, so recording the
    // orders is never timed.
    static KeptOrders made;
    return made;
}

void BM_OpenHistory(benchmark::State &state)
{
    KeptOrders &k = kept();
    HistoryPage page;
    page.resize(380, 640);
    for (auto _ : state) {
        const std::vector<PastOrder> orders = k.history->list(Account);
        page.showOrders(orders);
        benchmark::DoNotOptimize(orders.data());
    }
    state.counters["orders"] = OrderCount;
}
BENCHMARK(BM_OpenHistory)->Unit(benchmark::kMillisecond);

void BM_ReopenOneOrder(benchmark::State &state)
{
    KeptOrders &k = kept();
    for (auto _ : state) {
        const PastOrder order = k.history->find(Account, k.someId);
        // An id of 0 means no order was found; without this check a miss would pass for a very
        // quick reopening.
        if (order.id == 0)
            state.SkipWithError("the order was not found");
        benchmark::DoNotOptimize(order.document.size());
    }
}
BENCHMARK(BM_ReopenOneOrder)->Unit(benchmark::kMicrosecond);

void BM_OpenBoughtBefore(benchmark::State &state)
{
    KeptOrders &k = kept();
    BoughtBeforePage page;
    page.resize(380, 640);
    std::size_t shown = 0;
    for (auto _ : state) {
        std::vector<BoughtArticle> articles = k.history->boughtBefore(Account);
        // Counted before the move below, after which the vector's content can't be relied on. The
        // 25,000 order lines hold 2,000 distinct references.
        shown = articles.size();
        page.showArticles(std::move(articles));
    }
    state.counters["orders"] = OrderCount;
    state.counters["articles"] = double(shown);
}
BENCHMARK(BM_OpenBoughtBefore)->Unit(benchmark::kMillisecond);

} // namespace
