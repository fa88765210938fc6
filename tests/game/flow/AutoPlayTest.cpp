#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/flow/AutoPlay.h"

namespace {

using GameLogic::AutoPlay;
using Threat = AutoPlay::Threat;

// A 40 x 24 map centred on the origin, the first growth layer's size in the shipped levels.
const Engine::Rect kMap{-20.0f, -12.0f, 40.0f, 24.0f};

struct SteerCase {
    std::string Name;
    glm::vec2 Player;
    bool HasTarget;
    glm::vec2 Target;
    std::vector<Threat> Predators;
    // What the chosen direction must satisfy.
    glm::vec2 Expect;  // compared with a dot product: dir · Expect >= MinDot
    float MinDot;
};

class AutoPlaySteer : public ::testing::TestWithParam<SteerCase> {};

TEST_P(AutoPlaySteer, ChoosesASafeDirection) {
    const SteerCase& c = GetParam();
    AutoPlay::SteerInput in;
    in.Player = c.Player;
    in.PlayerRadius = 0.2f;
    in.HasTarget = c.HasTarget;
    in.Target = c.Target;
    in.Predators = c.Predators;
    in.Map = kMap;
    in.DangerRadius = 2.0f;
    in.WallMargin = 0.6f;
    const glm::vec2 dir = AutoPlay::Steer(in);
    if (c.Expect == glm::vec2(0.0f)) {
        EXPECT_EQ(dir, glm::vec2(0.0f));
        return;
    }
    EXPECT_NEAR(glm::length(dir), 1.0f, 1e-4f);
    EXPECT_GE(glm::dot(dir, glm::normalize(c.Expect)), c.MinDot)
        << "dir = (" << dir.x << ", " << dir.y << ")";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AutoPlaySteer,
    ::testing::Values(
        SteerCase{"OpenWaterHeadsStraightForTheTarget", {0, 0}, true, {3, 4}, {}, {3, 4}, 0.9999f},
        SteerCase{"NothingToChaseStaysStill", {0, 0}, false, {}, {}, {0, 0}, 0.0f},
        SteerCase{"PredatorBeyondTheDangerRadiusIsIgnored",
                  {0, 0},
                  true,
                  {5, 0},
                  {{{0, 4}, 0.5f}},
                  {1, 0},
                  0.9999f},
        // A predator sitting on the path: the bot turns back rather than swimming into it.
        SteerCase{
            "PredatorOnThePathTurnsTheBotAway", {0, 0}, true, {5, 0}, {{{1.2f, 0}, 0.5f}}, {-1, 0}, 0.9f},
        // One close above: still heading for the target, but bending down and away from it.
        SteerCase{"PredatorBesideThePathBendsItAway",
                  {0, 0},
                  true,
                  {5, 0},
                  {{{0.5f, 1.5f}, 0.3f}},
                  {0.3f, -1},
                  0.5f},
        // Big bodies count by their edge: the centre is far, the skin is near.
        SteerCase{"ABigPredatorIsNearByItsEdge", {0, 0}, true, {0, 5}, {{{0, 4.5f}, 3.5f}}, {0, -1}, 0.9f},
        SteerCase{"SurroundedOnThreeSidesFleesThroughTheGap",
                  {0, 0},
                  false,
                  {},
                  {{{1, 0}, 0.3f}, {{-1, 0}, 0.3f}, {{0, 1}, 0.3f}},
                  {0, -1},
                  0.99f},
        // Pressed into the left edge by the target's pull: the outward part fades, the rest stays.
        SteerCase{"AtTheEdgeSlidesAlongIt", {-20, 0}, true, {-25, 5}, {}, {0, 1}, 0.9999f},
        SteerCase{"AtTheEdgeATargetOutsideMeansStop", {-20, 0}, true, {-25, 0}, {}, {0, 0}, 0.0f},
        SteerCase{
            "InsideTheMarginTheOutwardPartOnlyWeakens", {-19.7f, 0}, true, {-25, 0}, {}, {-1, 0}, 0.9999f},
        // A predator pinning the bot against the edge: it slips sideways, towards the map's middle.
        SteerCase{"PinnedAgainstTheEdgeSlipsTowardsTheMiddle",
                  {-20, 11},
                  false,
                  {},
                  {{{-19, 11}, 0.3f}},
                  {0, -1},
                  0.9999f}),
    [](const ::testing::TestParamInfo<SteerCase>& info) { return info.param.Name; });

}  // namespace
