// The endless mode's run: layers keep coming (the camera opening out to its ceiling, then the
// creatures growing instead), three bites at the floor end it, and the best score is kept.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/EngineTypes.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Settings.h"
#include "game/flow/LevelControl_Endless.h"
#include "game/level/LevelGoal.h"
#include "game/spawn/Spawner_OutSightPoint.h"
#include "game/units/Enemy.h"
#include "game/units/GameLayerControl.h"
#include "tests/support/GobbleTest.h"
#include "tests/support/TempDir.h"

namespace GameLogic {
namespace {

using Engine::Settings;
// The settings key that Launch hands to the controller. The tests also read and write it directly,
// to plant damaged values and see what the controller left behind.
constexpr const char* kBest = "EndlessBest";

// Each test gets a small scene of two layers, a goal and two spawners, with settings kept in a
// temporary folder. Launch makes a controller that has read the stored settings, then Begin or
// BeginRun ties it to the scene; OnGoalReached and OnPlayerWeight play the run from there.
class EndlessControlTest : public Gobble::Test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Engine::RegisterAllTypes();
        Settings::Load(_dir.Path() / "settings.json");
        Engine::SceneObject* sea = Engine::SceneObject::Create("Endless");
        layers = sea->AddComponent<GameLayerControl>();
        goal = sea->AddComponent<LevelGoal>();
        // Growth starts from the last of these two layers, so its threshold of 40 and camera size
        // of 12 are the base for the numbers expected in the tests.
        GameLayerInfo first;
        first.PlayerWeight = 1;
        first.CameraSize = 10.0f;
        first.MapRect = Engine::Rect(-40, -24, 80, 48);
        GameLayerInfo second = first;
        second.PlayerWeight = 40;
        second.CameraSize = 12.0f;
        second.MapRect = Engine::Rect(-48, -30, 96, 60);
        layers->_gameLayers = {first, second};
        hunters = Engine::SceneObject::Create("Hunters")->AddComponent<Spawner_OutSightPoint>();
        // The hunters weigh far more than the last threshold (200 against 40) and the food less
        // (10). The tests expect pace and speed to change for the first kind only.
        hunters->UnitWeight = 200;
        hunters->UnitEatWeight = 20;
        hunters->Attack = 10;
        hunters->Interval = 4.0f;
        hunters->MoveSpeed = 3.0f;
        food = Engine::SceneObject::Create("Food")->AddComponent<Spawner_OutSightPoint>();
        food->UnitWeight = 10;
        food->UnitEatWeight = 5;
        food->Interval = 2.0f;
        food->MoveSpeed = 2.0f;
    }
    void TearDown() override {
        Settings::Unload();
        EngineTest::TearDown();
    }

    // Settings are saved, dropped and read again from the file, so whatever the controller finds
    // has been through the disk. Initialize is called but no run begins, which lets a test check
    // Best before playing.
    std::unique_ptr<LevelControl_Endless> Launch() {
        Settings::Save();
        Settings::Unload();
        Settings::Load(_dir.Path() / "settings.json");
        Assets::Config::LevelData sea;
        sea.ID = 1;
        sea.SceneName = "Endless";
        sea.PlayerInitWeight = 1;
        auto ctrl = std::make_unique<LevelControl_Endless>(nullptr, kBest, sea);
        ctrl->Initialize();
        return ctrl;
    }
    void Begin(LevelControl_Endless& ctrl) { ctrl.BeginRun(*layers, *goal, {hunters, food}, 1); }

    Gobble::Test::TempDir _dir;
    // Plain pointers to components created through scene objects in SetUp; the fixture never
    // deletes them.
    GameLayerControl* layers = nullptr;
    LevelGoal* goal = nullptr;
    Spawner_OutSightPoint* hunters = nullptr;
    Spawner_OutSightPoint* food = nullptr;
};

TEST_F(EndlessControlTest, LayersKeepComingAndPastTheCeilingTheCreaturesGrowInstead) {
    auto ctrl = Launch();
    EXPECT_EQ(ctrl->CurLevelData()->SceneName, "Endless");
    Begin(*ctrl);
    EXPECT_EQ(goal->GoalWeight, 40) << "the goal is the last layer of the scene's table";

    // 12 x 1.2 = 14.4, then 16 (the ceiling), then 16 for ever.
    const float cameras[] = {14.4f, 16.0f, 16.0f, 16.0f};
    // The expected threshold is rounded to a whole number at every step and the next step starts
    // from that rounded value. Multiplying 40 by a power of the growth factor and rounding once
    // could drift away from the layers.
    int32_t threshold = 40;
    for (size_t i = 0; i < std::size(cameras); ++i) {
        SCOPED_TRACE(i);
        const size_t before = layers->_gameLayers.size();
        const int32_t hunterWeight = hunters->UnitWeight;
        ctrl->OnGoalReached();
        ASSERT_EQ(layers->_gameLayers.size(), before + 1);
        // Taken after OnGoalReached, since adding a layer may move the stored layers and leave an
        // earlier reference dangling.
        const GameLayerInfo& added = layers->_gameLayers.back();
        threshold = static_cast<int32_t>(std::lround(threshold * LevelControl_Endless::ThresholdGrowth));
        EXPECT_EQ(added.PlayerWeight, threshold);
        EXPECT_EQ(goal->GoalWeight, threshold) << "the goal moves on to the new layer";
        EXPECT_NEAR(added.CameraSize, cameras[i], 1e-4f);
        // Index before - 1 is the layer that was last until this step. Its camera is 12, 14.4, 16
        // and 16 over the four rounds, so the first two only widen the view and the last two grow
        // the creatures.
        const bool pastCeiling =
            layers->_gameLayers[before - 1].CameraSize >= LevelControl_Endless::CameraCeiling;
        if (pastCeiling) {
            EXPECT_GT(hunters->UnitWeight, hunterWeight) << "the creatures grow instead";
        } else {
            EXPECT_EQ(hunters->UnitWeight, hunterWeight) << "the view still opens out";
            EXPECT_GT(added.MapRect.Width, layers->_gameLayers[before - 1].MapRect.Width);
        }
    }
    EXPECT_EQ(ctrl->LayersAdded(), 4);
    // Two layers past the ceiling: the hunters grew with the thresholds, came sooner and faster;
    // the food gives a little less than the thresholds grew.
    const float growth = ctrl->CreatureGrowth();  // the thresholds' two steps past the ceiling
    // Layers 0 and 1 come from SetUp and 2 to 5 were added here. Layer 3 is the first at the
    // ceiling, so the growth is the final threshold divided by that layer's.
    EXPECT_NEAR(growth, static_cast<float>(threshold) / layers->_gameLayers[3].PlayerWeight, 1e-3f);
    // Weights and attack are compared with a margin of 2 because they are rounded to whole numbers
    // along the way.
    EXPECT_NEAR(hunters->UnitWeight, 200 * growth, 2);
    EXPECT_NEAR(hunters->Attack, 10 * growth, 2);
    EXPECT_LT(hunters->Interval, 4.0f);
    EXPECT_FLOAT_EQ(hunters->MoveSpeed, LevelControl_Endless::HunterShare(2) * 16.0f)
        << "the hunters swim at their share of the player's speed on the widest view";
    EXPECT_NEAR(food->UnitWeight, 10 * growth, 2);
    EXPECT_LT(food->UnitEatWeight, 5 * growth);
    EXPECT_GT(food->UnitEatWeight, 5);
    EXPECT_EQ(food->Interval, 2.0f) << "food keeps its pace";
    EXPECT_EQ(food->MoveSpeed, 2.0f) << "and its speed";
}

// A den that lets the test put creatures in the sea as its own.
class Den : public Spawner_OutSightPoint {
public:
    // Puts the creature in the spawner's own unit list, which is how a new layer reaches it.
    // Attack is a whole-number division: a weight of 200 gives 10, a weight of 10 gives 0.
    Units::Enemy* Adopt(int32_t weight, float speed) {
        auto* e = Engine::SceneObject::Create("Unit")->AddComponent<Units::Enemy>();
        e->Weight = e->CurWeight = weight;
        e->EatWeight = weight / 10;
        e->Attack = weight / 20;
        e->MoveSpeed = speed;
        _units.emplace_back(e);
        return e;
    }
};

TEST_F(EndlessControlTest, PastTheCeilingTheCreaturesInTheSeaGrowWithTheirSpawnersAndHuntersSpeedUp) {
    // The view is as wide as it gets from the start: every new layer grows the creatures.
    for (GameLayerInfo& l : layers->_gameLayers) l.CameraSize = LevelControl_Endless::CameraCeiling;
    auto* den = Engine::SceneObject::Create("Den")->AddComponent<Den>();
    den->UnitWeight = 200;
    den->MoveSpeed = 9.0f;
    Units::Enemy* hunter = den->Adopt(200, 9.0f);
    auto* school = Engine::SceneObject::Create("School")->AddComponent<Den>();
    school->UnitWeight = 10;
    school->MoveSpeed = 2.0f;
    Units::Enemy* meal = school->Adopt(10, 2.0f);
    auto ctrl = Launch();
    // Only these two dens take part; the fixture's own hunters and food are left out of the run.
    ctrl->BeginRun(*layers, *goal, {den, school}, 1);
    // With every layer at the ceiling from the start, n is also the number of growth steps, so it
    // can be given straight to HunterShare.
    for (int32_t n = 1; n <= 12; ++n) {
        SCOPED_TRACE(n);
        const int32_t before = hunter->Weight;
        ctrl->OnGoalReached();
        EXPECT_EQ(hunter->Weight, den->UnitWeight) << "the hunter in the sea keeps up with its den";
        EXPECT_EQ(hunter->CurWeight, hunter->Weight) << "as the eat detector sees it";
        EXPECT_GT(hunter->Weight, goal->GoalWeight) << "and stays a hunter";
        // Adopt started the hunter at 200 / 20 = 10, so even the first step must raise its attack
        // by at least one whole point.
        EXPECT_GT(hunter->Attack, 10);
        EXPECT_FLOAT_EQ(hunter->MoveSpeed, den->MoveSpeed);
        EXPECT_FLOAT_EQ(den->MoveSpeed,
                        LevelControl_Endless::HunterShare(n) * LevelControl_Endless::CameraCeiling);
        EXPECT_LT(LevelControl_Endless::HunterShare(n), 1.0f) << "never quite the player's speed";
        EXPECT_GT(hunter->Weight, before);
    }
    // By the twelfth step the share has levelled off at its maximum, which the check in the loop
    // keeps below 1.
    EXPECT_FLOAT_EQ(LevelControl_Endless::HunterShare(12), LevelControl_Endless::MaxHunterSpeedShare);
    EXPECT_EQ(meal->Weight, school->UnitWeight);
    EXPECT_LT(meal->Weight, goal->GoalWeight);
    EXPECT_FLOAT_EQ(meal->MoveSpeed, 2.0f) << "food keeps its speed";
}

TEST_F(EndlessControlTest, ThreeBitesAtTheFloorEndTheRun) {
    struct Step {
        int32_t Weight;
        bool Bitten;
        int32_t Floor;
        int32_t BitesAtFloor;
        bool Over;
    };
    // The rows are one continuous run: bites and score carry over from row to row, so they cannot
    // be reordered or tried alone.
    const Step steps[] = {
        {30, false, 1, 0, false},   // eating
        {22, true, 1, 0, false},    // a bite above the floor costs weight only
        {40, false, 40, 0, false},  // a new layer: its threshold is the floor
        {40, true, 40, 1, false},   // a bite that finds the player at the floor counts
        {44, false, 40, 1, false},
        {40, true, 40, 2, false},   // a bite that takes the last weight above it counts too
        {40, false, 40, 2, false},  // no bite: nothing counts
        {40, true, 40, 3, true},    // the third ends the run
        {40, true, 40, 3, true},    // and nothing after it counts
    };
    auto ctrl = Launch();
    Begin(*ctrl);
    int overs = 0;
    struct Counter {
        int* N;
        void Hit() { ++*N; }
    } counter{&overs};
    // The callback holds the address of a local counter, so it is removed before the test ends.
    // Removal works with a second callback built from the same method and object.
    ctrl->OnRunOver.Add(Extend::Event::MakeCallback<&Counter::Hit>(&counter));
    for (const Step& s : steps) {
        SCOPED_TRACE(s.Weight);
        ctrl->OnPlayerWeight(s.Weight, s.Bitten, s.Floor);
        EXPECT_EQ(ctrl->BitesAtFloor(), s.BitesAtFloor);
        EXPECT_EQ(ctrl->IsRunOver(), s.Over);
    }
    // The last two rows both report the run as over, yet the event fires just once.
    EXPECT_EQ(overs, 1);
    // The run ends at weight 40, but the score keeps the peak of 44 from the fifth row.
    EXPECT_EQ(ctrl->Score(), 44) << "the score is the weight reached";
    ctrl->OnRunOver.Remove(Extend::Event::MakeCallback<&Counter::Hit>(&counter));
}

TEST_F(EndlessControlTest, TheBestScoreSurvivesARestartAndOnlyABetterRunReplacesIt) {
    auto ctrl = Launch();
    EXPECT_EQ(ctrl->Best(), 0);
    Begin(*ctrl);
    ctrl->OnPlayerWeight(500, false, 1);
    EXPECT_TRUE(ctrl->EndRun());
    EXPECT_TRUE(ctrl->IsNewBest());

    ctrl = Launch();
    EXPECT_EQ(ctrl->Best(), 500);
    Begin(*ctrl);
    ctrl->OnPlayerWeight(300, false, 1);
    EXPECT_FALSE(ctrl->EndRun());
    EXPECT_FALSE(ctrl->IsNewBest());
    // A third launch shows that the losing run of 300 did not overwrite the stored 500.
    EXPECT_EQ(Launch()->Best(), 500);
}

TEST_F(EndlessControlTest, ADamagedStoredBestIsRepairedWithOneLine) {
    struct Case {
        const char* Name;
        // A lambda without captures converts to this plain function pointer; kBest can be used
        // inside because it is a constant at namespace scope.
        void (*Store)();
    };
    const Case cases[] = {
        {"negative", [] { Settings::SetInt(kBest, -7); }},
        {"text", [] { Settings::SetString(kBest, "lots"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        c.Store();
        Engine::LogCapture log;
        auto ctrl = Launch();
        EXPECT_EQ(ctrl->Best(), 0);
        // Errors and warnings are added together, so the single line may come at either level. The
        // bad value is stored before the capture starts.
        EXPECT_EQ(log.Errors().size() + log.Texts(Engine::ELogLevel::Warning).size(), 1u);
        // The fallback of -1 tells a stored 0 apart from a key that was merely deleted.
        EXPECT_EQ(Settings::GetInt(kBest, -1), 0) << "repaired in the store";
        Engine::LogCapture again;
        // This launch reads the repaired value back from the file, so a repair made only in memory
        // would log again here.
        EXPECT_EQ(Launch()->Best(), 0);
        EXPECT_TRUE(again.Errors().empty() && again.Texts(Engine::ELogLevel::Warning).empty()) << "once";
    }
}

}  // namespace
}  // namespace GameLogic
