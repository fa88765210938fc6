#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/AccessibilityOptions.h"
#include "game/units/ShowPlayerBlood.h"
#include "tests/support/UnitsFixture.h"

namespace UnitsTest {
namespace {

// Writes down every weight the player announces.
struct WeightLog {
    std::vector<int32_t> Weights;
    void On(int32_t w) { Weights.push_back(w); }
};

class PlayerTest : public UnitsFixture {
protected:
    Engine::Collider2D& ColliderOf(Enemy* e) { return *e->GetComponent<Engine::CircleCollider2D>(); }
    Engine::RigidBody2D& Body() { return *player->GetComponent<Engine::RigidBody2D>(); }
    void Listen(WeightLog& log) {
        player->OnWeightChange.Add(Extend::Event::MakeCallback<&WeightLog::On>(&log));
    }
    void Unlisten(WeightLog& log) {
        player->OnWeightChange.Remove(Extend::Event::MakeCallback<&WeightLog::On>(&log));
    }
    // A table whose first raise needs a weight no test reaches.
    static std::vector<GameLayerInfo> FlatLayers() {
        const Engine::Rect map(-50, -30, 100, 60);
        return {{0, 1.0f, 0, 10.0f, map}, {1000, 2.0f, 1, 20.0f, map}};
    }
};

TEST_F(PlayerTest, LevelInitTakesTheRowWeightAndShowsLayerZeroAtOnce) {
    BuildLevel();
    InitLevel();
    container->UnInit();
    player->MoveSpeed = 3.0f;
    container->Init(camera, player);
    EXPECT_EQ(player->Weight, 10);
    EXPECT_EQ(player->CurWeight, 10);
    EXPECT_EQ(player->Renderer.Get(), playerModel);
    EXPECT_EQ(player->MoveSpeed, 10.0f);  // layer 0's camera size
    EXPECT_EQ(player->GetTransform().LocalScale(), glm::vec3(1.0f));
    EXPECT_FALSE(playerLayer->IsDoingLvUpAnim);
    container->UnInit();
    EXPECT_EQ(player->MoveSpeed, 3.0f);  // the speed from before the level comes back
}

TEST_F(PlayerTest, EatsAtEqualWeightButNotOneHeavierAndNeverTwice) {
    BuildLevel(FlatLayers());
    InitLevel();
    StartLevel();
    WeightLog log;
    Listen(log);
    Enemy* same = SpawnPlaced("Same", {0.9f, 0.0f}, 10);
    Enemy* heavier = MakeEnemy("Heavier", {30.0f, 0.0f}, 11);
    heavier->Init(tree.get());

    Frames(1);  // the eat trigger (a child of the player) touches "Same"
    EXPECT_TRUE(same->IsBeingEat);
    EXPECT_FALSE(same->CanBeEat());
    EXPECT_EQ(same->GetSceneObject().Layer(), kLayerBeingEat);
    EXPECT_EQ(player->CurWeight, 20);
    EXPECT_EQ(log.Weights, std::vector<int32_t>{20});

    player->OnTriggerBegin(ColliderOf(same));  // a second contact with a creature being swallowed
    EXPECT_EQ(player->CurWeight, 20);

    player->CurWeight = 10;
    player->OnTriggerBegin(ColliderOf(heavier));
    EXPECT_FALSE(heavier->IsBeingEat);
    EXPECT_EQ(player->CurWeight, 10);
    EXPECT_EQ(log.Weights.size(), 1u);
    Unlisten(log);
}

// Layer 1 from weight 15. "Inside" enters the trigger while still too heavy; eating "Bait" raises
// the layer, and during the 0.3 s scale-up "Inside" is eaten without a new contact. After the
// scale-up a creature already inside stays uneaten even once the player could eat it.
TEST_F(PlayerTest, DuringTheLevelUpAnimationCreaturesAlreadyInsideTheTriggerAreEaten) {
    const Engine::Rect map(-50, -30, 100, 60);
    BuildLevel({{0, 1.0f, 0, 10.0f, map}, {15, 1.5f, 1, 10.0f, map}, {1000, 2.0f, 2, 10.0f, map}});
    InitLevel();
    StartLevel();
    Enemy* inside = SpawnPlaced("Inside", {0.9f, 0.0f}, 12);
    Enemy* later = SpawnPlaced("Later", {-0.9f, 0.0f}, 40);
    Enemy* bait = SpawnPlaced("Bait", {20.0f, 0.0f}, 5);
    Frames(2);
    ASSERT_FALSE(inside->IsBeingEat);

    bait->GetTransform().SetPosition({0.0f, 0.9f, 0.0f});
    Frames(1);
    ASSERT_TRUE(bait->IsBeingEat);
    EXPECT_EQ(layerCtrl->CurLayerLv, 1);
    Seconds(0.2f);
    EXPECT_TRUE(inside->IsBeingEat);
    EXPECT_EQ(player->CurWeight, 27);

    Seconds(0.3f);
    ASSERT_FALSE(playerLayer->IsDoingLvUpAnim);
    player->CurWeight = 50;  // heavy enough now, but only a new contact eats
    Frames(10);
    EXPECT_FALSE(later->IsBeingEat);
}

// The goal hears the weight first: the eat that reaches it completes (and tears down) the level
// before the growth layer can change. The listeners the teardown removes still hear that same
// weight afterwards, so the growth layers end on the final weight too.
TEST_F(PlayerTest, TheEatThatReachesTheGoalCompletesTheLevelBeforeTheGrowthLayersHearIt) {
    BuildLevel();  // layer 1 from weight 20
    struct Completer {
        LevelContainer* Container;
        GameLayerControl* Layers;
        int Done = 0;
        int LayerAtGoal = -1;
        void OnGoal() {
            ++Done;
            LayerAtGoal = Layers->CurLayerLv;
            Container->UnInit();
        }
    } completer{container, layerCtrl};
    InitLevel();
    goal->GoalWeight = 20;
    goal->OnGoalComplete = Extend::Event::MakeCallback<&Completer::OnGoal>(&completer);
    StartLevel();
    Enemy* e = SpawnPlaced("Fish", {30.0f, 0.0f}, 10);
    player->Eat(e);
    EXPECT_EQ(completer.Done, 1);
    EXPECT_EQ(completer.LayerAtGoal, 0);
    EXPECT_EQ(player->CurWeight, 20);
    EXPECT_EQ(layerCtrl->CurLayerLv, 1);
    EXPECT_EQ(player->OnWeightChange.Count(), 0u);  // the teardown took every listener off
}

TEST_F(PlayerTest, NothingIsEatenBeforeTheLevelStarts) {
    BuildLevel(FlatLayers());
    InitLevel();
    GameManagerTestAccess::Set(true, false, false);  // playing, not started
    Enemy* e = SpawnPlaced("Fish", {0.9f, 0.0f}, 1);
    Frames(2);
    EXPECT_FALSE(e->IsBeingEat);
    EXPECT_EQ(player->CurWeight, 10);
}

TEST_F(PlayerTest, SwallowPullsTheCreatureIntoTheMouthAndEndsItAfterOneSecond) {
    BuildLevel(FlatLayers());
    InitLevel();
    StartLevel();
    CountingSpawner* spawner = MakeSpawner();
    Enemy* e = MakeEnemy("Fish", {0.9f, 0.0f}, 5);
    e->Init(spawner, tree.get());
    // The player keeps spare records in the pool from its creation on: the swallow takes one.
    const size_t spares = ObjectPoolIdle();
    EXPECT_GE(spares, GameLogic::Units::PlayerEatPerformance::Capacity);
    Frames(1);
    ASSERT_TRUE(e->IsBeingEat);
    EXPECT_EQ(ObjectPoolIdle(), spares - 1);
    Seconds(0.5f);
    EXPECT_FALSE(e->IsDead);
    EXPECT_LT(e->GetTransform().LocalScale().x, 0.5f);
    GameManagerTestAccess::Set(true, true, true);  // a zoom's pause does not stop the swallow
    Seconds(0.6f);
    EXPECT_TRUE(e->IsDead);
    EXPECT_EQ(spawner->Recycled, 1);
    EXPECT_NEAR(e->GetTransform().LocalScale().x, 0.0f, 1e-5f);
    const glm::vec3 mouth = player->MouthPos->Position();
    EXPECT_NEAR(e->GetTransform().Position().x, mouth.x, 1e-4f);
    EXPECT_NEAR(e->GetTransform().Position().y, mouth.y, 1e-4f);
    EXPECT_EQ(ObjectPoolIdle(), spares);  // the record went back to the pool
}

TEST_F(PlayerTest, SwallowOfACreatureDestroyedMeanwhileEndsQuietly) {
    BuildLevel(FlatLayers());
    InitLevel();
    StartLevel();
    Enemy* e = SpawnPlaced("Fish", {0.9f, 0.0f}, 5);
    Frames(1);
    ASSERT_TRUE(e->IsBeingEat);
    Engine::SceneObject::Destroy(&e->GetSceneObject());
    Frames(2);
    EXPECT_TRUE(player->GetComponent<PlayerEatPerformance>()->EatPerformances.empty());
}

// Hurts at game times 2.5 and 2.5 + gap; the cool-down is 2 s.
TEST_F(PlayerTest, HurtsInsideTheCoolDownAreIgnored) {
    struct Case {
        float Gap;
        int32_t After;
    };
    for (const Case c : {Case{1.9f, 45}, Case{2.0f, 40}}) {
        SCOPED_TRACE(c.Gap);
        SetUp();
        BuildLevel(FlatLayers());
        InitLevel();
        StartLevel();
        player->CurWeight = 50;
        Engine::Time::BeginFrame(2.5f);
        player->Hurt(5);
        EXPECT_EQ(player->CurWeight, 45);
        Engine::Time::BeginFrame(c.Gap);
        player->Hurt(5);
        EXPECT_EQ(player->CurWeight, c.After);
        TearDown();
    }
}

TEST_F(PlayerTest, HurtStopsAtTheLayerThresholdAndStillAnnouncesAndFlashes) {
    BuildLevel();  // layer 1 from weight 20
    Engine::SceneObject* overlay = Engine::SceneObject::Create("Blood");
    auto* group = overlay->AddComponent<Engine::CanvasGroup>();
    group->SetAlpha(0.0f);
    overlay->AddComponent<ShowPlayerBlood>();
    InitLevel();
    StartLevel();
    player->CurWeight = 25;
    layerCtrl->OnPlayerWeightChange(25);
    ASSERT_EQ(layerCtrl->CurLayerLv, 1);
    WeightLog log;
    Listen(log);
    Engine::Time::BeginFrame(3.0f);
    player->Hurt(100);
    EXPECT_EQ(player->CurWeight, 20);
    Engine::Time::BeginFrame(2.0f);
    player->Hurt(1);  // already on the floor: the weight stays, the event still comes
    EXPECT_EQ(player->CurWeight, 20);
    EXPECT_EQ(log.Weights, (std::vector<int32_t>{20, 20}));
    EXPECT_EQ(layerCtrl->CurLayerLv, 1);
    Unlisten(log);

    Frames(4);
    EXPECT_GT(group->GetAlpha(), 0.5f);
    Frames(20);
    EXPECT_EQ(group->GetAlpha(), 0.0f);
}

// With the bite flash off the hurt shows a brief pulse of the edge band instead: its own picture,
// fainter and over sooner; turned on again, the flash is back.
TEST_F(PlayerTest, BiteFlashOffPulsesTheEdgeInstead) {
    BuildLevel(FlatLayers());
    Engine::SceneObject* overlay =
        Engine::SceneObject::Create("Blood", nullptr, std::make_unique<Engine::RectTransform>());
    auto* image = overlay->AddComponent<Engine::Image>();
    const auto flash = Engine::Sprite::Create(Engine::Texture::White(), {});
    const auto edge = Engine::Sprite::Create(Engine::Texture::White(), {});
    image->SetSprite(flash);
    auto* group = overlay->AddComponent<Engine::CanvasGroup>();
    group->SetAlpha(0.0f);
    overlay->SetActive(false);
    overlay->AddComponent<ShowPlayerBlood>()->EdgeSprite = edge;
    overlay->SetActive(true);
    InitLevel();
    StartLevel();
    player->CurWeight = 50;
    AccessibilityOptions::Instance().SetBiteFlash(false);
    Engine::Time::BeginFrame(3.0f);
    player->Hurt(1);
    EXPECT_TRUE(ShowPlayerBlood::ShowsEdgePulse());
    EXPECT_EQ(image->GetSprite(), edge);
    float peak = 0.0f;
    for (int i = 0; i < 6; ++i) {
        Frames(1);
        peak = std::max(peak, group->GetAlpha());
    }
    EXPECT_NEAR(peak, ShowPlayerBlood::PulseAlpha, 0.05f);
    Frames(12);
    EXPECT_EQ(group->GetAlpha(), 0.0f);

    AccessibilityOptions::Instance().SetBiteFlash(true);
    Engine::Time::BeginFrame(3.0f);
    player->Hurt(1);
    EXPECT_FALSE(ShowPlayerBlood::ShowsEdgePulse());
    EXPECT_EQ(image->GetSprite(), flash);
    Frames(6);
    EXPECT_GT(group->GetAlpha(), ShowPlayerBlood::PulseAlpha);
}

TEST_F(PlayerTest, MovesAlongTheDragAndStopsAtOnceWhenTheFingerLifts) {
    BuildLevel(FlatLayers());
    InitLevel();
    StartLevel();
    player->OnPointerMove({30.0f, 0.0f});
    Frames(1);
    EXPECT_EQ(Body().Velocity(), glm::vec2(10.0f, 0.0f));  // full speed from the first step
    player->SpeedMultipler = 2.0f;
    Frames(1);
    EXPECT_EQ(Body().Velocity(), glm::vec2(20.0f, 0.0f));
    player->OnPointerUp();
    Frames(1);
    EXPECT_EQ(Body().Velocity(), glm::vec2(0.0f));
    const glm::vec2 stopped = Body().Position();
    player->OnPointerMove({0.0f, 0.0f});  // touching without moving
    Frames(3);
    EXPECT_EQ(Body().Position(), stopped);
}

// The centre is held inside the map shrunk by the player's radius, so no part of the creature
// leaves the map the camera shows.
TEST_F(PlayerTest, APlayerOutsideTheMapIsPutBackWhollyInside) {
    struct Case {
        const char* Name;
        Engine::Rect Map;
        glm::vec2 Pushed;
        glm::vec2 Expected;  // with the player's radius r = 0.6 (0.5 at scale 1.2)
    };
    const Case cases[] = {
        {"past a corner", {-50, -30, 100, 60}, {60.0f, -45.0f}, {49.4f, -29.4f}},
        {"just over the edge", {-50, -30, 100, 60}, {49.8f, 0.0f}, {49.4f, 0.0f}},
        {"inside, not moved", {-50, -30, 100, 60}, {49.3f, 29.3f}, {49.3f, 29.3f}},
        {"map narrower than the creature", {-0.5f, -30, 1.0f, 60}, {3.0f, 40.0f}, {0.0f, 29.4f}},
    };
    const Engine::Rect map(-50, -30, 100, 60);
    BuildLevel({{0, 1.2f, 0, 10.0f, map}, {1000, 2.0f, 1, 20.0f, map}});
    player->_radius = 0.5f;
    InitLevel();
    StartLevel();
    ASSERT_NEAR(player->Radius(), 0.6f, 1e-5f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        layerCtrl->_gameLayers[0].MapRect = c.Map;
        Body().SetPosition(c.Pushed);
        Frames(1);
        EXPECT_NEAR(Body().Position().x, c.Expected.x, 1e-4f);
        EXPECT_NEAR(Body().Position().y, c.Expected.y, 1e-4f);
    }
}

TEST_F(PlayerTest, APausedGameHoldsThePlayerStill) {
    BuildLevel(FlatLayers());
    InitLevel();
    StartLevel();
    player->OnPointerMove({0.0f, 5.0f});
    Frames(1);
    const glm::vec2 p = Body().Position();
    GameManagerTestAccess::Set(true, true, true);
    Frames(5);
    EXPECT_EQ(Body().Position(), p);
    EXPECT_TRUE(Body().IsSleeping());
}

// Each level joins the pointer events once and leaves them at teardown: a second level turns at the
// same speed as the first, and a torn-down level hears nothing.
TEST_F(PlayerTest, ASecondLevelHearsEachPointerEventOnce) {
    BuildLevel(FlatLayers());
    InitLevel();
    container->UnInit();
    InitLevel();                     // the next level in the same run
    Engine::Time::BeginFrame(0.1f);  // factor 0.5 with RotSpeed 5
    input->OnPointerMove.Invoke({-1.0f, 0.0f});
    EXPECT_NEAR(player->GetTransform().LocalAngle(), 45.0f, 1e-3f);
    EXPECT_EQ(player->MoveDir(), glm::vec2(-1.0f, 0.0f));
    input->OnPointerUp.Invoke();
    EXPECT_EQ(player->MoveDir(), glm::vec2(0.0f));

    container->UnInit();
    input->OnPointerMove.Invoke({0.0f, 1.0f});
    EXPECT_EQ(player->MoveDir(), glm::vec2(0.0f));
}

// The factor RotSpeed × SpeedMultipler × frame time: 1 or more reaches the drag's direction.
TEST_F(PlayerTest, TurnsTowardTheDragBySphericalInterpolation) {
    struct Case {
        glm::vec2 Dir;
        float Dt;
        float Multiplier;
        float Angle;
    };
    BuildLevel(FlatLayers());
    InitLevel();
    for (const Case c : {Case{{1, 0}, 0.5f, 1.0f, -90.0f}, Case{{-1, 0}, 0.1f, 1.0f, 45.0f},
                         Case{{-1, 0}, 0.1f, 2.0f, 90.0f}, Case{{0, 0}, 0.5f, 1.0f, 0.0f}}) {
        player->GetTransform().SetLocalAngle(0.0f);
        player->SpeedMultipler = c.Multiplier;
        Engine::Time::BeginFrame(c.Dt);  // RotSpeed is 5
        player->OnPointerMove(c.Dir);
        EXPECT_NEAR(player->GetTransform().LocalAngle(), c.Angle, 1e-3f);
    }
    EXPECT_EQ(player->MoveDir(), glm::vec2(0.0f));
}

}  // namespace
}  // namespace UnitsTest
