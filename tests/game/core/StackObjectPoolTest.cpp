/*
 * Checks that the pool reuses released objects, keeps its total, active and inactive counts in
 * step, and refuses an object that is already free. Both callbacks may be left out, as the second
 * test does.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Log.h"
#include "game/core/StackObjectPool.h"

namespace {

using Extend::Pool::StackObjectPool;

struct Item {
    int Value = 0;
    int Gets = 0;
};

TEST(StackObjectPool, ReusesReleasedObjectsAndCountsThem) {
    int released = 0;
    StackObjectPool<Item> pool([](Item& i) { ++i.Gets; },
                               [&](Item& i) {
                                   i.Value = 0;
                                   ++released;
                               });
    Item* a = pool.Get();
    Item* b = pool.Get();
    EXPECT_NE(a, b);
    EXPECT_EQ(pool.CountAll(), 2);
    EXPECT_EQ(pool.CountActive(), 2);
    a->Value = 7;
    pool.Release(a);
    EXPECT_EQ(released, 1);
    EXPECT_EQ(pool.CountInactive(), 1);
    Item* again = pool.Get();
    EXPECT_EQ(again, a);
    EXPECT_EQ(again->Value, 0);
    // The get callback runs on each Get, including the one that created the object, so a has been
    // counted twice.
    EXPECT_EQ(again->Gets, 2);
    EXPECT_EQ(pool.CountAll(), 2);
}

TEST(StackObjectPool, DoubleReleaseIsRefusedAndNeverHandsAnObjectOutTwice) {
    const std::string error = "Internal error. Trying to destroy object that is already released to pool.";
    StackObjectPool<Item> pool;
    Item* a = pool.Get();
    Item* b = pool.Get();
    Engine::LogCapture log;
    pool.Release(a);
    pool.Release(a);  // a is on top of the free stack
    EXPECT_EQ(log.Errors(), (std::vector<std::string>{error}));
    EXPECT_EQ(pool.CountInactive(), 1);

    pool.Release(b);
    // The free stack now holds a below b, so comparing with the top alone would miss this repeat.
    pool.Release(a);  // a is free but no longer on top: refused as well
    EXPECT_EQ(log.Count(error), 2u);
    EXPECT_EQ(pool.CountInactive(), 2);

    Item* first = pool.Get();
    Item* second = pool.Get();
    // Two free objects have been handed out, so this one must be new; had a repeated release been
    // stored, a would come out again here.
    Item* fresh = pool.Get();
    EXPECT_NE(first, second);
    EXPECT_NE(fresh, first);
    EXPECT_NE(fresh, second);
    EXPECT_EQ(pool.CountAll(), 3);
}

}  // namespace
