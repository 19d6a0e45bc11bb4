/*
 * Checks that parallel clients get the same answers as a client working alone. A reference client
 * first fetches a catalogue and a photo; then each thread signs in through its own module and
 * repeats those calls, comparing the results. The threads share only the read-only expected values
 * and two atomic counters, which are checked after all have been joined.
 */
#include "DemoAccounts.h"
#include "DemoServerProcess.h"
#include "server/proxy/TClientModule2.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace solbargo;
using solbargo::demo::test::DemoServerProcess;

TEST(Concurrency, SeveralClientsAreServedAtOnce)
{
    DemoServerProcess server;
    const QString criteria = QStringLiteral("and (F_Article.CL_No1 in (995))");
    TClientModule2 reference(server.clientSettings());
    ASSERT_TRUE(demo::test::signInAs(reference, "CLT001"));
    const payload::DataSet expected = reference.ServerMethods1Client()
                                          ->Get_ClientArticlesCatalogueNames(QStringLiteral("CLT001"), criteria)
                                          ->dataSet(0);
    qint64 photoSize = 0;
    const QByteArray expectedPhoto = reference.ServerMethods1Client()->GetPhoto(QStringLiteral("CON0010"), photoSize);

    // Each client keeps its own connection and session open the whole time.
    constexpr int kClients = 8, kRounds = 12;
    std::atomic<int> good{0}, bad{0};
    std::vector<std::thread> clients;
    for (int c = 0; c < kClients; ++c)
        clients.emplace_back([&] {
            TClientModule2 module(server.clientSettings());
            TServerMethods1Client &proxy = *module.ServerMethods1Client();
            // An exception leaving a thread function would end the whole test program, so failures
            // are counted instead. A failed sign-in adds one to `bad` and the rounds still run.
            try {
                if (!demo::test::signInAs(module, "CLT001"))
                    bad++;
            } catch (const std::exception &) {
                bad++;
            }
            for (int r = 0; r < kRounds; ++r) {
                try {
                    qint64 size = 0;
                    // The echoed text changes with each round, so an answer left over from an
                    // earlier round would not match.
                    const bool same =
                        proxy.Get_ClientArticlesCatalogueNames(QStringLiteral("CLT001"), criteria)->dataSet(0)
                            == expected
                        && proxy.GetPhoto(QStringLiteral("CON0010"), size) == expectedPhoto
                        && proxy.EchoString(QString::number(r)) == QString::number(r);
                    (same ? good : bad)++;
                } catch (const std::exception &) {
                    bad++;
                }
            }
        });
    // The threads use this function's locals by reference, so they must end before it returns and
    // before the counters are read.
    for (std::thread &t : clients)
        t.join();
    // 8 clients with 12 rounds each make 96 good rounds. A failed sign-in does not lower that
    // number by itself, so `bad` is checked separately.
    EXPECT_EQ(good.load(), kClients * kRounds);
    EXPECT_EQ(bad.load(), 0);
}
