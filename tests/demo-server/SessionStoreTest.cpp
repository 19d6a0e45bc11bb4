#include "demo-server/SessionStore.h"

#include <gtest/gtest.h>

using namespace solbargo::demo;

namespace {

CachedValue bytes(std::size_t size)
{
    return {std::make_shared<const std::string>(size, 'x'), true};
}

SessionStore::Limits limits(std::size_t maxSessions, std::size_t perSession, std::size_t total)
{
    SessionStore::Limits l;
    l.maxSessions = maxSessions;
    l.cacheBytesPerSession = perSession;
    l.cacheBytesTotal = total;
    return l;
}

} // namespace

TEST(SessionStore, AtTheLimitSessionsThatNeverSignedInGoFirst)
{
    SessionStore store(limits(3, 1000, 1000));
    const auto customer = store.create();
    store.signIn(*customer, {"CLT001", false});
    const auto first = store.create();
    const auto second = store.create();
    ASSERT_TRUE(store.resume(first->id())); // now used after the second
    const auto third = store.create();
    EXPECT_EQ(store.sessionCount(), 3u);
    EXPECT_FALSE(store.resume(second->id())) << "the least recently used of those not signed in";
    EXPECT_TRUE(store.resume(first->id()));
    store.create();
    EXPECT_FALSE(store.resume(third->id()));
    EXPECT_TRUE(store.resume(first->id()));
    const auto account = store.account(*store.resume(customer->id()));
    ASSERT_TRUE(account);
    EXPECT_EQ(account->ctNum, "CLT001");

    // With only signed-in sessions left, the least recently used of them goes.
    SessionStore signedIn(limits(2, 1000, 1000));
    const auto a = signedIn.create(), b = signedIn.create();
    signedIn.signIn(*a, {"CLT001", false});
    signedIn.signIn(*b, {"INVITE", true});
    signedIn.create();
    EXPECT_FALSE(signedIn.resume(a->id()));
    EXPECT_TRUE(signedIn.resume(b->id()));
}

TEST(SessionStore, CachedBytesStayWithinEachSessionsBudgetAndTheWhole)
{
    SessionStore store(limits(10, 1000, 2500));
    const auto a = store.create(), b = store.create(), c = store.create();
    std::vector<int> ofA;
    for (int i = 0; i < 4; ++i)
        ofA.push_back(*store.cache(*a, {bytes(400)}));
    // Its budget of 1000 bytes holds the latest two.
    EXPECT_FALSE(store.cached(*a, ofA[0], 0, 0));
    EXPECT_FALSE(store.cached(*a, ofA[1], 0, 0));
    EXPECT_TRUE(store.cached(*a, ofA[2], 0, 0));
    EXPECT_EQ(store.cachedBytes(), 800u);
    EXPECT_FALSE(store.cache(*a, {bytes(1001)})) << "larger than a session's budget: not kept";

    const int ofB = *store.cache(*b, {bytes(900)});
    ASSERT_TRUE(store.resume(a->id())); // b is now the least recently used
    store.cache(*c, {bytes(900)});
    EXPECT_LE(store.cachedBytes(), 2500u);
    EXPECT_FALSE(store.cached(*b, ofB, 0, 0)) << "the least recently used session lost its cache";
    EXPECT_TRUE(store.cached(*a, ofA[3], 0, 0));

    store.end(*c);
    EXPECT_FALSE(store.resume(c->id()));
    EXPECT_EQ(store.cachedBytes(), 800u) << "an ended session frees its cache";
    EXPECT_TRUE(store.cache(*c, {bytes(10)})) << "an ended session keeps nothing but answers";
    EXPECT_EQ(store.cachedBytes(), 800u);
}
