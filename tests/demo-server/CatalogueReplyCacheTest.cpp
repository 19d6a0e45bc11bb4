/*
 * Checks how a cache of texts, each kept under a key and a data version, stays within its budget
 * of bytes and gives up the lists of older versions.
 */
#include "demo-server/CatalogueReplyCache.h"

#include <gtest/gtest.h>

using solbargo::demo::CatalogueReplyCache;

namespace {

// A shared text of the given length, since only its size matters to the budget.
CatalogueReplyCache::Text text(std::size_t size)
{
    return std::make_shared<const std::string>(size, 'x');
}

} // namespace

TEST(CatalogueReplyCache, KeepsListsWithinItsBudgetUntilTheDataChanges)
{
    // Two texts of 400 fit in 1000, but a third would make 1200, so keeping c must push one out.
    CatalogueReplyCache cache(1000);
    cache.keep("a", 7, text(400));
    cache.keep("b", 7, text(400));
    ASSERT_TRUE(cache.find("a", 7)); // now used after b
    cache.keep("c", 7, text(400));
    EXPECT_FALSE(cache.find("b", 7)) << "the least recently asked for went";
    EXPECT_TRUE(cache.find("a", 7));
    EXPECT_TRUE(cache.find("c", 7));
    EXPECT_FALSE(cache.find("a", 8)) << "another data version";

    cache.keep("d", 6, text(10));
    EXPECT_FALSE(cache.find("d", 6)) << "made before the last change: stale already";
    cache.keep("e", 7, text(1001));
    EXPECT_FALSE(cache.find("e", 7)) << "larger than the whole budget";

    cache.keep("f", 8, text(10));
    EXPECT_TRUE(cache.find("f", 8));
    EXPECT_FALSE(cache.find("a", 7)) << "a newer version drops the older lists";
}
