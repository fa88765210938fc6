// Steady play with many spawned enemies allocates nothing per frame: every tree ticking, bodies
// pushed and turned, contacts between creatures, the spawners' timers and the distance activation;
// and, with the player swimming through them, eating: the swallow, the death, the unit's return
// to its spawner's pool and the spawn that replaces it.

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Log.h"
#include "tests/support/AllocCounter.h"
#include "tests/support/EnemyField.h"

namespace {

using Gobble::Test::EnemyField;

struct SteadyCase {
    const char* Name;
    bool Swim;       // the player swims circles through the field and eats
    int WarmUpSwim;  // frames of swimming before counting: the swallow records' pool has grown
    int CountedFrames;
};

class SteadyPlayAllocTest : public ::testing::TestWithParam<SteadyCase> {
protected:
    void TearDown() override { field.Close(); }
    EnemyField field;
};

TEST_P(SteadyPlayAllocTest, FramesWithTwoHundredActiveEnemiesAllocateNothing) {
    const SteadyCase& c = GetParam();
    Gobble::Test::EnemyFieldDesc desc;
    desc.EnemyCount = 200;
    desc.AssetRoot = GOBBLE_SOURCE_ASSETS;
    desc.FixtureRoot = GOBBLE_TEST_FIXTURES;
    if (c.Swim) {
        desc.PlayerWeight = 50;  // fish (20) are food, predators (100) are not
        desc.EatRadius = 3.0f;   // a magnet-sized mouth, so the counted frames surely hold eats
    }
    Engine::LogCapture log;
    Gobble::Test::AllocScope building;
    ASSERT_TRUE(field.Build(desc)) << field.Error;
    ASSERT_GT(building.Count(), 0u) << "the allocation counter does not see this program's allocations";
    ASSERT_EQ(field.ActiveEnemies(), 200);
    if (c.Swim) {
        const int before = field.player->CurWeight;
        field.Swim(c.WarmUpSwim);
        ASSERT_GT(field.player->CurWeight, before) << "the warm-up ate nothing";
    }

    std::vector<glm::vec2> start;
    for (const auto* s : field.spawners)
        for (const auto& h : s->LiveUnits()) start.push_back(h->Rigid2D->Position());
    const int weight = field.player->CurWeight;

    // Every heap call, the C library's included: Box2D and SDL allocate through malloc.
    Gobble::Test::AllocScope scope(Gobble::Test::EHeapCalls::All);
    if (c.Swim)
        field.Swim(c.CountedFrames);
    else
        EnemyField::Frames(c.CountedFrames);
    const size_t allocations = scope.Count();

    EXPECT_EQ(allocations, 0u) << static_cast<double>(allocations) / c.CountedFrames << " per frame";
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
    // The frames played: the enemies swam, and the eaten ones were replaced.
    if (c.Swim) {
        EXPECT_GE(field.player->CurWeight - weight, 3 * 2) << "fewer than three eats while counting";
        EXPECT_GE(field.ActiveEnemies(), 195);
    } else {
        EXPECT_EQ(field.player->CurWeight, weight);
        EXPECT_EQ(field.ActiveEnemies(), 200);
        size_t moved = 0, i = 0;
        for (const auto* s : field.spawners)
            for (const auto& h : s->LiveUnits())
                if (glm::distance(start[i++], h->Rigid2D->Position()) > 0.5f) ++moved;
        EXPECT_GT(moved, start.size() * 9 / 10);
    }
}

INSTANTIATE_TEST_SUITE_P(Play, SteadyPlayAllocTest,
                         ::testing::Values(SteadyCase{"StillPlayer", false, 0, 200},
                                           SteadyCase{"SwimmingPlayerEats", true, 400, 800}),
                         [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
