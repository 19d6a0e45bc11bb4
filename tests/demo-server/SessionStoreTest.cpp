/*
 * Exercises the session store through small limits, so that a handful of sessions is enough to
 * force one out. The tests keep the shared pointers returned by create, which lets them ask a
 * dropped session for its id and check that resume no longer finds it. Since resume also marks a
 * session as used, the order of the resume calls, even those inside expectations, decides which
 * session goes next.
 */
#include "demo-server/SessionStore.h"

#include <gtest/gtest.h>

using namespace solbargo::demo;

namespace {

// A value whose payload is exactly `size` characters, so the byte totals in the tests are plain
// sums of these arguments.
CachedValue bytes(std::size_t size)
{
    return {std::make_shared<const std::string>(size, 'x'), true};
}

// The other limits, such as the one for guests, keep their defaults unless a test sets them.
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
    // The resume of the first session just above made it newer than the third, so the third goes.
    store.create();
    EXPECT_FALSE(store.resume(third->id()));
    EXPECT_TRUE(store.resume(first->id()));
    const auto account = store.account(*store.resume(customer->id()));
    ASSERT_TRUE(account);
    EXPECT_EQ(account->ctNum, "CLT001");

    // With only signed-in sessions left, a guest's goes before a customer's, however
    // recently used: guests cannot sign customers out.
    SessionStore signedIn(limits(3, 1000, 1000));
    const auto a = signedIn.create(), b = signedIn.create(), c = signedIn.create();
    signedIn.signIn(*a, {"CLT001", false});
    signedIn.signIn(*b, {"INVITE", true});
    signedIn.signIn(*c, {"CLT002", false});
    ASSERT_TRUE(signedIn.resume(a->id()));
    ASSERT_TRUE(signedIn.resume(b->id())); // the guest is the most recently used
    // By use alone c would go, as a and b were both resumed after it; being a guest puts b ahead
    // of it.
    const auto d = signedIn.create();
    EXPECT_FALSE(signedIn.resume(b->id()));
    EXPECT_TRUE(signedIn.resume(a->id()));
    EXPECT_TRUE(signedIn.resume(c->id()));
    // This sign-in has to count as a use: d was created before a and c were last resumed, and
    // would otherwise be the oldest at the next create.
    signedIn.signIn(*d, {"CLT003", false});
    signedIn.create();
    EXPECT_FALSE(signedIn.resume(a->id())) << "then the least recently used customer's";
    EXPECT_TRUE(signedIn.resume(c->id()));
}

TEST(SessionStore, GuestSessionsHaveALimitOfTheirOwn)
{
    // The overall limit of 100 is far out of reach, so a session dropped here can only be due to
    // the guest limit of 2.
    SessionStore::Limits l = limits(100, 1000, 1000);
    l.maxGuestSessions = 2;
    SessionStore store(l);
    const auto customer = store.create();
    store.signIn(*customer, {"CLT001", false});
    std::vector<std::shared_ptr<Session>> guests;
    for (int i = 0; i < 5; ++i) {
        guests.push_back(store.create());
        store.signIn(*guests.back(), {"INVITE", true});
    }
    EXPECT_EQ(store.sessionCount(), 3u) << "the customer and the two latest guests";
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(store.resume(guests[std::size_t(i)]->id())) << i;
    EXPECT_TRUE(store.resume(guests[3]->id()));
    EXPECT_TRUE(store.resume(guests[4]->id()));
    EXPECT_TRUE(store.resume(customer->id()));
    // A guest who signs in as a customer leaves the guests' count.
    store.signIn(*guests[3], {"CLT003", false});
    // Only guests[4] still counts as a guest, so this one is the second and nobody has to go.
    const auto another = store.create();
    store.signIn(*another, {"INVITE", true});
    EXPECT_TRUE(store.resume(guests[3]->id()));
    EXPECT_TRUE(store.resume(guests[4]->id()));
}

TEST(SessionStore, ASignInRenewsTheSessionId)
{
    SessionStore store(limits(10, 1000, 1000));
    const auto session = store.create();
    const std::string before = session->id();
    // The cache call gives back an optional key, which is empty when the value is not kept;
    // dereferencing it relies on 10 bytes fitting the budget of 1000.
    const int kept = *store.cache(*session, {bytes(10)});
    store.signIn(*session, {"CLT001", false});
    const std::string after = session->id();
    EXPECT_NE(after, before);
    EXPECT_FALSE(store.resume(before)) << "the id known before the sign-in names nothing";
    // The same Session object is found under the new id, so pointers held from before the sign-in
    // stay valid.
    ASSERT_EQ(store.resume(after), session);
    EXPECT_TRUE(store.cached(*session, kept, 0, 0)) << "the session keeps what it held";
    EXPECT_EQ(store.sessionCount(), 1u);
    store.signIn(*session, {"CLT002", false});
    EXPECT_NE(session->id(), after);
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
    // Two values make 800 bytes and a third would make 1200, so each store beyond the second
    // pushes out the oldest.
    EXPECT_FALSE(store.cached(*a, ofA[1], 0, 0));
    EXPECT_TRUE(store.cached(*a, ofA[2], 0, 0));
    EXPECT_EQ(store.cachedBytes(), 800u);
    EXPECT_FALSE(store.cache(*a, {bytes(1001)})) << "larger than a session's budget: not kept";

    const int ofB = *store.cache(*b, {bytes(900)});
    ASSERT_TRUE(store.resume(a->id())); // b is now the least recently used
    // 800 for a, 900 for b and 900 for c make 2600, over the total of 2500; dropping b's 900
    // leaves 1700.
    store.cache(*c, {bytes(900)});
    EXPECT_LE(store.cachedBytes(), 2500u);
    EXPECT_FALSE(store.cached(*b, ofB, 0, 0)) << "the least recently used session lost its cache";
    EXPECT_TRUE(store.cached(*a, ofA[3], 0, 0));

    store.end(*c);
    EXPECT_FALSE(store.resume(c->id()));
    EXPECT_EQ(store.cachedBytes(), 800u) << "an ended session frees its cache";
    // The call still returns a key, but the total below stays at 800: nothing is held for an ended
    // session.
    EXPECT_TRUE(store.cache(*c, {bytes(10)})) << "an ended session keeps nothing but answers";
    EXPECT_EQ(store.cachedBytes(), 800u);
}
