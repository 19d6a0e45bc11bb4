/*
 * Checks how failed sign-ins slow down later ones, with a clock the tests move by hand. Each
 * attempt goes through admit, which answers at once, later at a given slot, or refused, and its
 * result is then reported with record. Two counts matter: failures for a login, which delay it
 * only from addresses that have failed, and failures from an address, which delay any login tried
 * there. Tests that build up failures do it in time order, since the waits depend on when the
 * earlier ones happened.
 */
#include "demo-server/SignInThrottle.h"

#include <gtest/gtest.h>

using solbargo::demo::SignInThrottle;
using namespace std::chrono_literals;

namespace {

using Kind = SignInThrottle::Admission::Kind;

class Throttle : public ::testing::Test {
protected:
    SignInThrottle throttle{SignInThrottle::Settings{}};
    // Starts well after the clock's zero, so a time in the past can be expressed without going
    // below it.
    SignInThrottle::Clock::time_point now = SignInThrottle::Clock::time_point() + 100h;

    // An attempt that is let through (at once or at its slot) and fails; returns its wait.
    std::chrono::milliseconds failAt(const char *login, const char *address)
    {
        const auto admission = throttle.admit(login, address, now);
        EXPECT_NE(admission.kind, Kind::Refused) << login;
        const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(admission.at - now);
        // Moves the test's clock to the slot before the failure is recorded, as if the caller had
        // waited; calls in a loop therefore follow one another without overlapping.
        now = admission.at;
        throttle.record(login, address, false, now);
        return wait;
    }
};

} // namespace

TEST_F(Throttle, DelaysGrowAfterTheFreeFailures)
{
    std::vector<std::chrono::milliseconds> waits;
    for (int i = 0; i < 11; ++i)
        waits.push_back(failAt("riviera", "10.0.0.1"));
    // Five failures are free, then the wait doubles from 1 s and stays at 16 s.
    const std::vector<std::chrono::milliseconds> expected = {0ms, 0ms, 0ms, 0ms, 0ms, 1s, 2s, 4s, 8s, 16s, 16s};
    EXPECT_EQ(waits, expected);
}

TEST_F(Throttle, OtherLoginsAndAddressesAreNotSlowed)
{
    // Eight failures are over the login's limit but under the address's limit of 20, so only
    // riviera is slowed.
    for (int i = 0; i < 8; ++i)
        failAt("riviera", "10.0.0.1");
    EXPECT_EQ(throttle.admit("dupont", "10.0.0.1", now).kind, Kind::Now) << "another login from the same address";
    EXPECT_EQ(throttle.admit("riviera", "10.0.0.2", now).kind, Kind::Now) << "an address that has not failed";
    // A single failure, even for another login, is enough for riviera's delay to apply from this
    // address.
    throttle.record("dupont", "10.0.0.3", false, now);
    EXPECT_EQ(throttle.admit("riviera", "10.0.0.3", now).kind, Kind::Later) << "from an address that has failed";
    EXPECT_EQ(throttle.admit("RIVIERA", "10.0.0.3", now).kind, Kind::Later) << "logins ignore letter case";
}

TEST_F(Throttle, NobodyKeepsAUserOutFromAnAddressThatHasNotFailed)
{
    // Ten addresses guess at dupont's password without end: their attempts are held, then
    // refused, from their own addresses.
    int refused = 0;
    // 200 rounds of ten addresses are 2000 attempts within 20 s of test time, so more than 1500
    // refusals leave fewer than 500 that were let through.
    for (int round = 0; round < 200; ++round) {
        for (int a = 0; a < 10; ++a) {
            const std::string address = "10.1.0." + std::to_string(a);
            const auto admission = throttle.admit("dupont", address, now);
            if (admission.kind == Kind::Refused)
                ++refused;
            else
                throttle.record("dupont", address, false, admission.at);
        }
        now += 100ms;
    }
    EXPECT_GT(refused, 1500);
    // The user, from an address that has not failed, is let in at once, every time.
    for (int i = 0; i < 3; ++i) {
        const auto admission = throttle.admit("dupont", "192.0.2.7", now);
        EXPECT_EQ(admission.kind, Kind::Now);
        EXPECT_EQ(admission.at, now);
        throttle.record("dupont", "192.0.2.7", true, now);
        // A new failure between the user's sign-ins must not make the next one wait.
        throttle.record("dupont", "10.1.0.3", false, now); // the attack goes on
        now += 1s;
    }
}

TEST_F(Throttle, RefusalsAreToldOnceALoginAndMinute)
{
    for (int i = 0; i < 30; ++i)
        failAt("dupont", "10.2.0.1");
    for (int i = 0; i < 30; ++i)
        failAt("riviera", "10.2.0.2");
    for (int i = 0; i < 1000; ++i)
        throttle.admit("dupont", "10.2.0." + std::to_string(1 + i % 2 * 8), now + std::chrono::milliseconds(i));
    // Ten attempts at one instant run out of slots, so riviera's first refusal, and with it its
    // minute, starts 30 s after dupont's.
    for (int i = 0; i < 10; ++i)
        throttle.admit("riviera", "10.2.0.2", now + 30s);
    EXPECT_TRUE(throttle.refusalSummaries(now + 59s).empty()) << "nothing before the minute is over";
    const std::vector<std::string> lines = throttle.refusalSummaries(now + 61s);
    ASSERT_EQ(lines.size(), 1u) << "riviera's minute began later";
    EXPECT_NE(lines[0].find("sign-in for \"dupont\": "), std::string::npos) << lines[0];
    // The first refusal falls within the first second, so the text says 60 or 61 seconds; matching
    // only the 6 allows for both.
    EXPECT_NE(lines[0].find(" attempts refused in the last 6"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find(" s, from 1 addresses"), std::string::npos) << "the other address had not failed";
    EXPECT_TRUE(throttle.refusalSummaries(now + 62s).empty()) << "the count started again";
    // Riviera's minute ended at 90 s.
    const std::vector<std::string> later = throttle.refusalSummaries(now + 91s);
    ASSERT_EQ(later.size(), 1u);
    EXPECT_NE(later[0].find("sign-in for \"riviera\": "), std::string::npos) << later[0];
}

TEST_F(Throttle, AttemptsAtOnceTakeSuccessiveSlotsThenAreRefused)
{
    for (int i = 0; i < 8; ++i)
        failAt("riviera", "10.0.0.1");
    // Attempts arriving together take the next slots, 8 s apart, until a slot would be
    // more than 20 s away; the later ones are refused without a check.
    std::vector<Kind> kinds;
    std::vector<std::chrono::seconds> waits;
    // After eight failures the spacing is 8 s: slots at 8 and 16 s are given, and the one at 24 s
    // is past the 20 s bound. The clock is not moved, so the attempts count as simultaneous.
    for (int i = 0; i < 4; ++i) {
        const auto a = throttle.admit("riviera", "10.0.0.1", now);
        kinds.push_back(a.kind);
        waits.push_back(std::chrono::duration_cast<std::chrono::seconds>(a.at - now));
    }
    EXPECT_EQ(kinds, (std::vector<Kind>{Kind::Later, Kind::Later, Kind::Refused, Kind::Refused}));
    EXPECT_EQ(waits[0], 8s);
    EXPECT_EQ(waits[1], 16s);
}

TEST_F(Throttle, SuccessClearsTheLoginNotTheAddress)
{
    // Five failures for each of five logins make 25 for the address, while dupont has none of its
    // own.
    for (int i = 0; i < 25; ++i)
        failAt(("guess" + std::to_string(i % 5)).c_str(), "10.0.0.9");
    throttle.record("dupont", "10.0.0.9", true, now);
    // The success recorded just above does not lower the address's count.
    EXPECT_EQ(throttle.admit("dupont", "10.0.0.9", now).kind, Kind::Later) << "25 failures from this address";
    EXPECT_EQ(throttle.admit("dupont", "10.0.0.10", now).kind, Kind::Now);

    for (int i = 0; i < 7; ++i)
        failAt("riviera", "10.0.1.1");
    now += 20s;
    throttle.record("riviera", "10.0.1.1", true, now);
    EXPECT_EQ(throttle.admit("riviera", "10.0.1.2", now).kind, Kind::Now);
}

TEST_F(Throttle, OldFailuresAreForgotten)
{
    for (int i = 0; i < 9; ++i)
        failAt("riviera", "10.0.0.1");
    EXPECT_NE(throttle.admit("riviera", "10.0.0.1", now + 1s).kind, Kind::Now);
    // Failures that made the attempt above wait no longer count after 16 minutes.
    now += 16min;
    EXPECT_EQ(throttle.admit("riviera", "10.0.0.1", now).kind, Kind::Now);
}

// The documented limits, on either side: one failure fewer is let through at once, the
// limit itself makes the next attempt wait.
TEST(ThrottleLimits, FiveFailuresForALoginTwentyFromAnAddress)
{
    struct Row {
        const char *limit;
        int failures;
        bool sameLogin; // else a new login each time, so that only the address counts
        Kind next;
    };
    const Row rows[] = {
        {"login", 4, true, Kind::Now},
        {"login", 5, true, Kind::Later},
        {"address", 19, false, Kind::Now},
        {"address", 20, false, Kind::Later},
    };
    // Each row starts with a fresh throttle and a fixed time, so no wait can run out between
    // attempts and only the number of failures differs.
    for (const Row &row : rows) {
        SCOPED_TRACE(std::string(row.limit) + " after " + std::to_string(row.failures) + " failures");
        SignInThrottle throttle{SignInThrottle::Settings{}};
        const auto now = SignInThrottle::Clock::time_point() + 100h;
        for (int i = 0; i < row.failures; ++i) {
            const std::string login = row.sameLogin ? "riviera" : "guess" + std::to_string(i);
            // The attempts up to the limit must themselves be immediate, or the row would be
            // testing a different count.
            ASSERT_EQ(throttle.admit(login, "10.0.0.1", now).kind, Kind::Now) << i;
            throttle.record(login, "10.0.0.1", false, now);
        }
        // In the address rows dupont has not failed before, so any wait comes from the address
        // alone.
        const std::string next = row.sameLogin ? "riviera" : "dupont";
        EXPECT_EQ(throttle.admit(next, "10.0.0.1", now).kind, row.next);
    }
}
