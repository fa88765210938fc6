/*
 * Runs the whole game flow headlessly on small fixture levels: launch, load, start, win, and the
 * ways on to another level. SetUp resets the global engine state and builds the objects that
 * outlive level loads; each test then calls GameManager as the menus would and steps frames until
 * the level is set up. What happened is read from several sides: the manager's flags, the recorded
 * level events, the stored settings and the analytics file. A level must be loaded before it can
 * start, and started before its goal counts as a win in these tests.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Serialization.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/platform/DataPaths.h"
#include "engine/platform/Settings.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTypes.h"
#include "game/config/ConfigManger.h"
#include "game/core/Callback.h"
#include "game/core/MessageCenter.h"
#include "game/core/MessageID.h"
#include "game/flow/FlowTypes.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelManager.h"
#include "game/flow/LevelPool.h"
#include "game/input/InputControl.h"
#include "game/level/CameraControl.h"
#include "game/level/LevelContainer.h"
#include "game/level/LevelGoal.h"
#include "game/level/LevelObserver.h"
#include "game/spawn/SpawnTypes.h"
#include "game/units/GameLayerControl.h"
#include "game/units/Player.h"
#include "game/units/PlayerLayer.h"
#include "game/units/UnitTypes.h"
#include "tests/support/TempDir.h"

namespace {

using Engine::SceneObject;

// Every level event any level's watcher heard, as "<level>:<event>".
std::vector<std::string> gLevelEvents;

class FlowObserver : public GameLogic::LevelObserver {
public:
    void OnLevelInit() override { Record("init"); }
    void OnLevelStart() override { Record("start"); }
    void OnLevelUnInit() override { Record("uninit"); }

private:
    void Record(const char* what) {
        // The watcher sits directly below its level's object, so the parent's name tells which
        // level spoke, as in "Level1:init".
        gLevelEvents.push_back(GetTransform().Parent()->GetSceneObject().Name() + ":" + what);
    }
};

// Counts start and win events, and stores each progress value with the frame it arrived in, so
// that gaps and repeats in the messages show up.
struct Recorder {
    std::vector<uint64_t> ProgressFrames;
    std::vector<float> Progress;
    int Starts = 0;
    int Completes = 0;
    void OnProgress(float p) {
        ProgressFrames.push_back(Engine::Time::FrameCount());
        Progress.push_back(p);
    }
    void OnStart() { ++Starts; }
    void OnComplete() { ++Completes; }
};

class GameFlowTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::World::Clear();
        Engine::Time::Reset();
        Engine::Application::Reset();
        Extend::Event::MessageCenter::Clear();
        // A global list, so entries from an earlier test would otherwise appear in this one's
        // expected order.
        gLevelEvents.clear();
        // Set before play begins, because the analytics file that the tests read back is written
        // in this directory.
        Engine::DataPaths::SetDataDir(_dir.Path());
        Engine::Settings::Load(_dir.Path() / "settings.json");
        Engine::Resources::SetRoot(GOBBLE_TEST_FIXTURES "/Flow");
        Engine::RegisterCoreTypes();
        Engine::RegisterRenderTypes();
        GameLogic::RegisterWorldTypes();
        GameLogic::RegisterUnitTypes();
        GameLogic::RegisterFlowTypes();
        Engine::TypeRegistry::Register<FlowObserver, GameLogic::LevelObserver>("Test.FlowObserver");
        ConfigManger::Instance().LoadConfig();
        BuildMainScene();
    }
    void TearDown() override {
        // The message centre is global and holds a callback into _rec, a member of this fixture,
        // so it has to be emptied before the fixture is destroyed.
        Extend::Event::MessageCenter::Clear();
        Engine::World::Clear();
        Engine::Settings::Unload();
        Engine::DataPaths::SetDataDir({});
        Engine::Time::Reset();
    }

    // The long-lived half of the game: managers on "Main", the camera and the player, all kept
    // across level loads; then the managers start up in the game's order.
    void BuildMainScene() {
        // No LevelManager is added by hand in this function; its Instance() has to supply one, so
        // Main must be there before the first call below.
        SceneObject* main = SceneObject::Create("Main");
        SceneObject::DontDestroyOnLoad(main);
        SceneObject* camera = SceneObject::Create("GameCamera");
        camera->AddComponent<Engine::Camera>();
        _camera = camera->AddComponent<GameLogic::CameraControl>();
        SceneObject::DontDestroyOnLoad(camera);
        SceneObject* player = SceneObject::Create("Player");
        player->AddComponent<GameLogic::Units::PlayerLayer>();
        _player = player->AddComponent<GameLogic::Units::Player>();
        SceneObject::DontDestroyOnLoad(player);

        LevelManager::Instance()->Initialize();
        LevelPool::Instance().Initialize();
        GameManager::Instance().Initialize();
        LevelManager* lm = LevelManager::Instance();
        lm->OnLevelStart.Add(Extend::Event::Callback<>::Bind<&Recorder::OnStart>(&_rec));
        lm->OnLevelComplete.Add(Extend::Event::Callback<>::Bind<&Recorder::OnComplete>(&_rec));
        Extend::Event::MessageCenter::AddListener(
            Extend::Event::MessageID::UI_LOAD_PROGRESS,
            Extend::Event::Callback<float>::Bind<&Recorder::OnProgress>(&_rec));
    }

    static void Frame() { Engine::Application::RunFrame(1.0f / 60.0f); }
    // Frames until the level being loaded is set up (at most 30).
    static int FramesUntilLoaded() {
        // Returns the number of frames used, 1 to 30, or -1 if the level never got ready, which is
        // why callers assert a result above 0. The flag is read after a frame has run, so call
        // this only once a load has been requested and the old level's flag is cleared.
        for (int i = 1; i <= 30; ++i) {
            Frame();
            if (GameManager::Instance().IsLvInited()) return i;
        }
        return -1;
    }
    // Drives the player's weight to the goal the way eating does: through its weight event.
    void ReachGoal() {
        LevelManager* lm = LevelManager::Instance();
        // Read from the level now loaded, so this helper needs one that is set up and not yet torn
        // down.
        const int32_t goal = lm->LevelContainer->LevelGoalCtrl->GoalWeight;
        _player->CurWeight = goal;
        // The win check listens to this event, so setting the weight field alone would not end the
        // level.
        _player->OnWeightChange.Invoke(goal);
    }
    static uint32_t CurLevel() { return LevelManager::Instance()->CurLevelCtrl->CurLvID(); }
    std::vector<std::string> AnalyticsLines() const {
        std::vector<std::string> out;
        std::ifstream in(_dir.Path() / "analytics.jsonl");
        for (std::string line; std::getline(in, line);) {
            const auto j = nlohmann::json::parse(line);
            // The JSON library keeps object keys sorted, so the text compared in the tests does
            // not depend on the order in which the parameters were written.
            out.push_back(j["event"].get<std::string>() + " " + j["params"].dump());
        }
        return out;
    }
    void LaunchAndStart() {
        GameManager::Instance().LaunchGame();
        // A failed assertion leaves this helper only; the calling test carries on after it.
        ASSERT_GT(FramesUntilLoaded(), 0);
        GameManager::Instance().StartGame();
    }

    Gobble::Test::TempDir _dir;
    GameLogic::CameraControl* _camera = nullptr;
    GameLogic::Units::Player* _player = nullptr;
    Recorder _rec;
};

TEST_F(GameFlowTest, LaunchWaitsPausedBehindTheMenuUntilStart) {
    GameManager& gm = GameManager::Instance();
    gm.LaunchGame();
    EXPECT_FALSE(gm.IsLvInited());
    EXPECT_FALSE(gm.IsPlaying());
    gm.StartGame();  // still loading: nothing happens
    EXPECT_FALSE(gm.IsLvStart());

    ASSERT_GT(FramesUntilLoaded(), 0);
    EXPECT_EQ(Engine::SceneManager::ActiveSceneName(), "FlowLevel1");
    EXPECT_TRUE(gm.IsLvInited());
    EXPECT_FALSE(gm.IsPlaying());  // waiting, paused
    EXPECT_FALSE(gm.IsLvStart());
    EXPECT_EQ(_rec.Starts, 0);
    // Loading sets the level up but does not start it, so "init" stands alone until StartGame.
    EXPECT_EQ(gLevelEvents, std::vector<std::string>{"Level1:init"});
    // The player stands on the level's start marker with the weight of the level's row.
    EXPECT_EQ(_player->GetTransform().LocalPosition(), glm::vec3(1, 4, 0));
    EXPECT_NEAR(_player->GetTransform().LocalAngle(), 30.0f, 1e-3f);
    EXPECT_EQ(_player->CurWeight, 10);

    EXPECT_FALSE(InputControl::Instance()->IsEnable());
    gm.StartGame();
    EXPECT_TRUE(gm.IsLvStart());
    EXPECT_TRUE(gm.IsPlaying());
    EXPECT_TRUE(InputControl::Instance()->IsEnable());
    EXPECT_EQ(_rec.Starts, 1);
    EXPECT_EQ(gLevelEvents.back(), "Level1:start");
    // The enter event belongs to the start, not to the load: a level waiting behind the menu has
    // written nothing.
    EXPECT_EQ(AnalyticsLines(), std::vector<std::string>{R"(level_enter {"level_name":1})"});
}

TEST_F(GameFlowTest, LoadProgressIsSentOncePerFrameWhileTheLoadRuns) {
    // Taken before the launch, because the first message is sent from within LaunchGame itself. If
    // this is frame n, the messages must carry n, n + 1, n + 2 and so on, with no gap and no
    // repeat.
    const uint64_t launchFrame = Engine::Time::FrameCount();
    GameManager::Instance().LaunchGame();
    ASSERT_GT(FramesUntilLoaded(), 0);
    for (int i = 0; i < 5; ++i) Frame();  // the load finishes; nothing more is sent after that
    ASSERT_GE(_rec.ProgressFrames.size(), 2u);
    for (size_t i = 0; i < _rec.ProgressFrames.size(); ++i) {
        EXPECT_EQ(_rec.ProgressFrames[i], launchFrame + i) << "message " << i;
        if (i > 0) {
            EXPECT_GE(_rec.Progress[i], _rec.Progress[i - 1]);
        }
    }
    EXPECT_EQ(_rec.Progress.front(), 0.0f);
    // The value 1 is not sent, so a listener cannot use it to detect the end of the load.
    EXPECT_LT(_rec.Progress.back(), 1.0f);
    EXPECT_FALSE(LevelManager::Instance()->IsLoading());
}

TEST_F(GameFlowTest, ReachingTheGoalWinsOnceAndRecordsTheProgress) {
    LaunchAndStart();
    GameManager& gm = GameManager::Instance();
    // The weight is passed straight to the listeners, without touching the player's own field.
    _player->OnWeightChange.Invoke(19);  // one below the goal of 20
    EXPECT_EQ(_rec.Completes, 0);
    // Moves the clock without running a game frame, so 42.6 s pass with nothing else happening. It
    // must come before ReachGoal, which writes the play time, cut to 42.
    Engine::Time::BeginFrame(42.6f);  // a long level
    ReachGoal();
    EXPECT_EQ(_rec.Completes, 1);
    EXPECT_FALSE(gm.IsLvStart());
    EXPECT_FALSE(InputControl::Instance()->IsEnable());
    // The won level's row stays available for the result screen although the level itself has been
    // torn down by now.
    ASSERT_NE(gm.SettlementLevelData, nullptr);
    EXPECT_EQ(gm.SettlementLevelData->ID, 1u);
    // Passed levels are stored as a list with a comma after each id, so one win gives "1,"; it
    // also unlocks level 2.
    EXPECT_EQ(Engine::Settings::GetString("PassLv_Nor"), "1,");
    EXPECT_TRUE(LevelManager::Instance()->CurLevelCtrl->IsLevelUnlock(2));
    EXPECT_FALSE(LevelManager::Instance()->LevelContainer->IsInited());
    EXPECT_EQ(gLevelEvents.back(), "Level1:uninit");
    const auto lines = AnalyticsLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1], R"(level_win {"level_name":1,"level_usetime":42})");

    // The goal stopped listening at teardown: later weight changes win nothing more.
    _player->OnWeightChange.Invoke(15);
    // Going from 15 to 25 crosses the goal of 20 once more, so a goal that still listened would
    // report a second win.
    _player->OnWeightChange.Invoke(25);
    EXPECT_EQ(_rec.Completes, 1);
}

TEST_F(GameFlowTest, NextStartsTheNextLevelAtOnce) {
    LaunchAndStart();
    ReachGoal();
    GameManager& gm = GameManager::Instance();
    gm.ToNextLevel();
    EXPECT_FALSE(gm.IsLvInited());
    EXPECT_FALSE(gm.IsPlaying());
    ASSERT_GT(FramesUntilLoaded(), 0);
    EXPECT_EQ(Engine::SceneManager::ActiveSceneName(), "FlowLevel2");
    EXPECT_EQ(CurLevel(), 2u);
    EXPECT_EQ(Engine::Settings::GetInt("CurLv_Nor"), 2);
    // No StartGame was called: ToNextLevel makes the level start by itself as soon as it is set
    // up.
    EXPECT_TRUE(gm.IsLvStart());
    EXPECT_TRUE(gm.IsPlaying());
    EXPECT_EQ(_player->CurWeight, 12);
    EXPECT_EQ(gLevelEvents, (std::vector<std::string>{"Level1:init", "Level1:start", "Level1:uninit",
                                                      "Level2:init", "Level2:start"}));
}

TEST_F(GameFlowTest, BackShowsTheNextLevelPausedUntilStart) {
    LaunchAndStart();
    ReachGoal();
    GameManager& gm = GameManager::Instance();
    gm.BackToMenu();
    ASSERT_GT(FramesUntilLoaded(), 0);
    // Extra frames after setup, to show that the level does not start by itself a little later
    // either.
    for (int i = 0; i < 3; ++i) Frame();
    EXPECT_EQ(CurLevel(), 2u);
    EXPECT_TRUE(gm.IsLvInited());
    EXPECT_FALSE(gm.IsPlaying());
    EXPECT_FALSE(gm.IsLvStart());
    // Still the single start from level 1; the second is counted after StartGame below.
    EXPECT_EQ(_rec.Starts, 1);
    gm.StartGame();
    EXPECT_TRUE(gm.IsPlaying());
    EXPECT_TRUE(gm.IsLvStart());
    EXPECT_EQ(_rec.Starts, 2);
}

TEST_F(GameFlowTest, WinningTheLastLevelAndNextPlaysTheFirstAgain) {
    LaunchAndStart();
    GameManager& gm = GameManager::Instance();
    // Wins levels 1, 2 and 3 in turn. There is no level after 3, so the last ToNextLevel wraps
    // round to 1, already passed, and the checks below find it running.
    for (uint32_t level = 1; level <= 3; ++level) {
        ASSERT_EQ(CurLevel(), level);
        ReachGoal();
        gm.ToNextLevel();
        ASSERT_GT(FramesUntilLoaded(), 0);
    }
    EXPECT_EQ(CurLevel(), 1u);
    EXPECT_EQ(Engine::SceneManager::ActiveSceneName(), "FlowLevel1");
    EXPECT_TRUE(gm.IsLvStart());
    EXPECT_EQ(Engine::Settings::GetString("PassLv_Nor"), "1,2,3,");
}

TEST_F(GameFlowTest, ChoosingALevelStartsItWithoutPressingStart) {
    // SetUp has already initialized the manager with no progress, so the stored value is written
    // first and Initialize called again to read it.
    Engine::Settings::SetString("PassLv_Nor", "1,");
    LevelManager::Instance()->Initialize();  // progress as stored: level 2 is the highest unlocked
    GameManager& gm = GameManager::Instance();
    gm.LaunchGame();
    ASSERT_GT(FramesUntilLoaded(), 0);
    // Launching opens the highest unlocked level, not the first one, which leaves level 1 free to
    // be chosen below.
    ASSERT_EQ(CurLevel(), 2u);
    gm.ChooseLevelToStart(1);
    // Checked before any further frame runs, so the teardown has to happen inside
    // ChooseLevelToStart.
    EXPECT_EQ(gLevelEvents.back(), "Level2:uninit");  // the waiting level is torn down first
    ASSERT_GT(FramesUntilLoaded(), 0);
    EXPECT_EQ(Engine::SceneManager::ActiveSceneName(), "FlowLevel1");
    EXPECT_TRUE(gm.IsLvStart());
    EXPECT_TRUE(gm.IsPlaying());
}

TEST_F(GameFlowTest, ChoosingALockedLevelReloadsTheCurrentOneAndStartsIt) {
    GameManager& gm = GameManager::Instance();
    gm.LaunchGame();
    ASSERT_GT(FramesUntilLoaded(), 0);
    // Nothing has been passed yet, so level 3 is locked. The request falls back to level 1 but
    // keeps its promise to start without the button.
    gm.ChooseLevelToStart(3);
    ASSERT_GT(FramesUntilLoaded(), 0);
    EXPECT_EQ(CurLevel(), 1u);
    EXPECT_EQ(Engine::SceneManager::ActiveSceneName(), "FlowLevel1");
    EXPECT_TRUE(gm.IsLvStart());
}

TEST_F(GameFlowTest, ZoomPauseStopsPlayWithoutEndingTheLevel) {
    LaunchAndStart();
    GameManager& gm = GameManager::Instance();
    gm.PauseGame(true);
    // Playing and started are separate states: a pause clears the first and leaves the second, so
    // lifting it resumes the same level.
    EXPECT_FALSE(gm.IsPlaying());
    EXPECT_TRUE(gm.IsLvStart());
    gm.PauseGame(false);
    EXPECT_TRUE(gm.IsPlaying());
}

TEST_F(GameFlowTest, ChoosingWhileALoadRunsStartsOnlyTheChosenLevel) {
    Engine::Settings::SetString("PassLv_Nor", "1,");
    LevelManager::Instance()->Initialize();
    GameManager& gm = GameManager::Instance();
    gm.LaunchGame();  // level 2 starts loading
    // One frame puts the load of level 2 under way without finishing it, which is the state this
    // test is about.
    Frame();
    gm.ChooseLevelToStart(1);  // before level 2 is ready
    // A fixed run of frames, because stopping at the first level that is set up could miss a
    // second one starting afterwards.
    for (int i = 0; i < 30; ++i) Frame();
    EXPECT_EQ(Engine::SceneManager::ActiveSceneName(), "FlowLevel1");
    EXPECT_EQ(_rec.Starts, 1);
    EXPECT_EQ(AnalyticsLines(), std::vector<std::string>{R"(level_enter {"level_name":1})"});
    // Level 2 appears nowhere, not even with "init": the load that was overtaken must not set its
    // level up.
    EXPECT_EQ(gLevelEvents, (std::vector<std::string>{"Level1:init", "Level1:start"}));
}

TEST_F(GameFlowTest, EffectPoolHandsARecycledEffectOutAgain) {
    LevelPool& pool = LevelPool::Instance();
    Engine::LogCapture log;
    SceneObject* first = pool.SpawnEffect("Spark");
    ASSERT_NE(first, nullptr);
    // The pool for a name comes into being with the first spawn, with no separate setup call.
    EXPECT_TRUE(pool.HasPool("Spark"));
    pool.RecycleEffect("Spark", first);
    EXPECT_EQ(pool.SpawnEffect("Spark"), first);
    EXPECT_NE(pool.SpawnEffect("Spark"), first);  // pool empty: a new copy
    // Read before the unknown names below, so it covers ordinary spawning and recycling alone.
    EXPECT_TRUE(log.Errors().empty());

    SceneObject* stray = SceneObject::Create("Stray");
    pool.RecycleEffect("Unknown", stray);  // no pool: destroyed
    EXPECT_TRUE(stray->IsDestroyed());
    EXPECT_EQ(pool.SpawnEffect("Missing"), nullptr);
    // A spawn that found nothing must not leave an empty pool registered under its name.
    EXPECT_FALSE(pool.HasPool("Missing"));
}

}  // namespace
