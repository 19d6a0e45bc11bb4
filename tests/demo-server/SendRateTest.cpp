/*
 * Checks the two sending limits, orders per minute and bytes per day, by passing made-up times to
 * the rate object, so no test has to sleep. Each account's history slides: an entry stops counting
 * once it is exactly a minute or a day old.
 */
#include "demo-server/SendRate.h"

#include <gtest/gtest.h>

using solbargo::demo::SendRate;
using namespace std::chrono_literals;

namespace {

using Kind = SendRate::Verdict::Kind;

const SendRate::Clock::time_point kStart = SendRate::Clock::time_point() + 1000h;

} // namespace

TEST(SendRate, SoManyOrdersAMinute)
{
    SendRate rate({3, 1'000'000});
    auto now = kStart;
    for (int i = 0; i < 3; ++i, now += 10s)
        EXPECT_EQ(rate.take("CLT001", 100, now).kind, Kind::Allowed) << i;
    // The three orders were at 0, 10 and 20 s and it is now 30 s, so the first expires in 30 s.
    const SendRate::Verdict fourth = rate.take("CLT001", 100, now);
    EXPECT_EQ(fourth.kind, Kind::TooManyOrders);
    EXPECT_EQ(fourth.wait, 30s) << "until the first of the three is a minute old";
    EXPECT_EQ(rate.take("CLT002", 100, now).kind, Kind::Allowed) << "each account has its own";
    EXPECT_EQ(rate.take("CLT001", 100, kStart + 60s).kind, Kind::Allowed);
    // The orders at 10, 20 and 60 s fill the minute again.
    EXPECT_EQ(rate.take("CLT001", 100, kStart + 61s).kind, Kind::TooManyOrders);
}

TEST(SendRate, SoManyBytesADay)
{
    SendRate rate({1000, 100});
    EXPECT_EQ(rate.take("CLT001", 40, kStart).kind, Kind::Allowed);
    EXPECT_EQ(rate.take("CLT001", 40, kStart + 1h).kind, Kind::Allowed);
    const SendRate::Verdict third = rate.take("CLT001", 40, kStart + 2h);
    EXPECT_EQ(third.kind, Kind::TooManyBytes);
    EXPECT_EQ(third.wait, 22h) << "until the first mail is a day old";
    EXPECT_EQ(rate.take("CLT001", 20, kStart + 2h).kind, Kind::Allowed) << "what still fits goes";
    // The first 40 bytes have just expired: 40 + 20 + 40 is exactly 100.
    EXPECT_EQ(rate.take("CLT001", 40, kStart + 24h).kind, Kind::Allowed);
    EXPECT_EQ(rate.take("CLT001", 101, kStart + 72h).wait, 24h) << "larger than a day's allowance";

    // A mail counted and then not sent is taken back; one found in the outbox counts.
    SendRate other({1000, 100});
    other.add("CLT002", 90, kStart - 23h);
    EXPECT_EQ(other.take("CLT002", 20, kStart).kind, Kind::TooManyBytes);
    // The 90 bytes are now 24 hours old and gone.
    EXPECT_EQ(other.take("CLT002", 20, kStart + 1h).kind, Kind::Allowed);
    other.takeBack("CLT002", 20, kStart + 1h);
    // Without the take-back this would be 20 + 100 bytes, over the limit.
    EXPECT_EQ(other.take("CLT002", 100, kStart + 1h).kind, Kind::Allowed);
}
