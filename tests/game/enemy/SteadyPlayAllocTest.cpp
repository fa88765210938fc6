// Steady play with many spawned enemies allocates nothing per frame: every tree ticking, bodies
// pushed and turned, contacts between creatures, the spawners' timers and the distance activation.

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Log.h"
#include "tests/support/AllocCounter.h"
#include "tests/support/EnemyField.h"

namespace {

class SteadyPlayAllocTest : public ::testing::Test {
protected:
    void TearDown() override { field.Close(); }
    Gobble::Test::EnemyField field;
};

TEST_F(SteadyPlayAllocTest, FramesWithTwoHundredActiveEnemiesAllocateNothing) {
    Gobble::Test::EnemyFieldDesc desc;
    desc.EnemyCount = 200;
    desc.AssetRoot = GOBBLE_SOURCE_ASSETS;
    desc.FixtureRoot = GOBBLE_TEST_FIXTURES;
    Engine::LogCapture log;
    Gobble::Test::AllocScope building;
    ASSERT_TRUE(field.Build(desc)) << field.Error;
    ASSERT_GT(building.Count(), 0u) << "the allocation counter does not see this program's allocations";
    ASSERT_EQ(field.ActiveEnemies(), 200);

    std::vector<glm::vec2> before;
    for (const auto* s : field.spawners)
        for (const auto& h : s->LiveUnits()) before.push_back(h->Rigid2D->Position());

    constexpr int kFrames = 200;
    Gobble::Test::AllocScope scope;
    Gobble::Test::EnemyField::Frames(kFrames);
    const size_t allocations = scope.Count();

    EXPECT_EQ(allocations, 0u) << static_cast<double>(allocations) / kFrames << " per frame";
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
    // The frames played: the enemies are all still there, and they swam.
    EXPECT_EQ(field.ActiveEnemies(), 200);
    size_t moved = 0, i = 0;
    for (const auto* s : field.spawners)
        for (const auto& h : s->LiveUnits())
            if (glm::distance(before[i++], h->Rigid2D->Position()) > 0.5f) ++moved;
    EXPECT_GT(moved, before.size() * 9 / 10);
}

}  // namespace
