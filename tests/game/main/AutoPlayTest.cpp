#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/render/SpriteRenderer.h"
#include "game/main/AutoPlay.h"
#include "game/units/PlayerEatDetector.h"
#include "tests/support/AllocCounter.h"
#include "tests/support/UnitsLevel.h"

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

// The bot in a small level: player, guide detector, enemies that stand still. Frames run the way
// the game runs them, with the input queue advanced first, so everything the bot does reaches the
// player only through the pointer.
class AutoPlayLevel : public ::testing::Test, public Gobble::Test::UnitsLevel {
protected:
    void SetUp() override {
        Open();
        Engine::Input::Reset();
        BuildLevel();
        Engine::SceneObject* o = Engine::SceneObject::Create("EnemyDetector");
        detector = o->AddComponent<GameLogic::Units::PlayerEatDetector>();
        Engine::SceneObject* arrow = Engine::SceneObject::Create("Arrow", &o->GetTransform());
        detector->TransArrow = &arrow->GetTransform();
        detector->SptsArrow = arrow->AddComponent<Engine::SpriteRenderer>();
        bot = Engine::SceneObject::Create("AutoPlay")->AddComponent<AutoPlay>();
        Engine::World::RunPendingStarts();
        InitLevel();
    }
    // Play begins as the level manager begins it: the level starts and the touch input is on.
    void Play() {
        StartLevel();
        input->SetInputState(true);
    }
    void TearDown() override {
        Close();
        Engine::Input::Reset();
    }
    static void PlayFrames(int n) {
        for (int i = 0; i < n; ++i) {
            Engine::Input::BeginFrame(Engine::Camera::ScreenSize());
            Engine::Application::RunFrame(kDt);
            Scheduler::Instance().Update();
        }
    }

    GameLogic::Units::PlayerEatDetector* detector = nullptr;
    AutoPlay* bot = nullptr;
};

TEST_F(AutoPlayLevel, SwimsToTheGuideTargetWithThePointerAndEatsIt) {
    GameLogic::Units::Enemy* fish = SpawnPlaced("Fish", {5, 3}, 5);
    Play();
    PlayFrames(5);
    // The mouse's touch is down and dragged: the player's own input path.
    ASSERT_EQ(Engine::Input::TouchCount(), 1);
    EXPECT_EQ(Engine::Input::GetTouch(0).FingerId, Engine::Input::kMouseFinger);
    EXPECT_TRUE(input->IsFollowingTouch());
    for (int i = 0; i < 200 && !fish->IsBeingEat; ++i) PlayFrames(1);
    EXPECT_TRUE(fish->IsBeingEat);
    EXPECT_EQ(player->CurWeight, 15);
}

TEST_F(AutoPlayLevel, KeepsClearOfAHeavierCreatureBetweenItAndTheTarget) {
    GameLogic::Units::Enemy* shark = SpawnPlaced("Shark", {2, 0}, 50);
    SpawnPlaced("Fish", {6, 0}, 5);  // the guide points straight past the shark
    Play();
    const auto distance = [&] {
        return glm::length(glm::vec2(player->Trans().Position()) - glm::vec2(shark->Trans().Position()));
    };
    float closest = distance();
    for (int i = 0; i < 150; ++i) {
        PlayFrames(1);
        closest = std::min(closest, distance());
    }
    EXPECT_GE(closest, 1.9f);     // never nearer than it started
    EXPECT_GT(distance(), 2.2f);  // and it did swim away
    EXPECT_FALSE(shark->IsBeingEat);
}

// Pinned in a corner by two hunters with its food beyond them, the pull of the food and the push
// of the hunters cancelling out, the bot does not wait there forever: once it has not grown for a
// while it slips past them and eats.
TEST_F(AutoPlayLevel, PinnedInACornerByHuntersItSlipsPastInTheEnd) {
    player->Trans().SetPosition({46.0f, 26.0f, 0.0f});
    SpawnPlaced("SharkA", {43.0f, 21.5f}, 50);
    SpawnPlaced("SharkB", {40.5f, 25.5f}, 50);
    std::vector<GameLogic::Units::Enemy*> fish;
    fish.reserve(3);
    for (int i = 0; i < 3; ++i)
        fish.push_back(SpawnPlaced("Fish" + std::to_string(i), {36.0f + i, 17.0f + i}, 5));
    const auto eaten = [&] {
        return std::any_of(fish.begin(), fish.end(), [](auto* f) { return f->IsBeingEat; });
    };
    Play();
    const int stall = static_cast<int>(AutoPlay::StallTime / kDt);
    for (int i = 0; i < stall * 2 && !eaten(); ++i) PlayFrames(1);
    EXPECT_TRUE(eaten());
}

// Its per-frame work (views, creatures, steering, the drag) reuses its buffers in steady play.
TEST_F(AutoPlayLevel, SteersWithoutAllocating) {
    for (int i = 0; i < 12; ++i)
        SpawnPlaced("Fish" + std::to_string(i), {3.0f + i, -4.0f + i}, i < 6 ? 5 : 50);
    Play();
    PlayFrames(30);
    size_t allocations = 0;
    for (int i = 0; i < 60; ++i) {
        Engine::Input::BeginFrame(Engine::Camera::ScreenSize());
        Engine::Time::BeginFrame(kDt);
        const Gobble::Test::AllocScope scope;
        bot->OnFrame();
        allocations += scope.Count();
    }
    EXPECT_EQ(Engine::Input::TouchCount(), 1);  // it was steering all along
    EXPECT_EQ(allocations, 0u);
}

}  // namespace
