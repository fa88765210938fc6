/*
 * Drives the game's start-up from a fixture scene and checks what it leaves behind: the managers
 * under Main, the scheduler's count, the settings flushed to disk, the pause on lost focus, and
 * the stop on a malformed table. SetUp registers the types a scene may name; Start then picks a
 * fixture folder as the resource root, loads the scene and runs one frame, so the checks see a
 * game past its first frame. The settings live in a temporary file, which StoredInt reads again
 * from disk to see what was really written.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/LaunchOptions.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Serialization.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/platform/Settings.h"
#include "game/audio/AudioTypes.h"
#include "game/config/ConfigManger.h"
#include "game/core/GameCoreTypes.h"
#include "game/core/MDebug.h"
#include "game/core/Scheduler.h"
#include "game/flow/FlowTypes.h"
#include "game/flow/GameManager.h"
#include "game/localization/LocalizationTypes.h"
#include "game/main/Main.h"
#include "game/main/MainTypes.h"
#include "game/spawn/SpawnTypes.h"
#include "tests/support/GobbleTest.h"
#include "tests/support/TempDir.h"

namespace {

using Engine::Application;
using Engine::SceneObject;
using Engine::Settings;
using Engine::World;

class MainTest : public Gobble::Test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The start-up outcome is static and outlasts a scene, so a start-up that failed in one
        // test would still read as failed in the next.
        Main::ResetStartupState();
        Engine::RegisterCoreTypes();
        GameLogic::RegisterGameCoreTypes();
        LocalizationTool::RegisterLocalizationTypes();
        GameLogic::RegisterAudioTypes();
        GameLogic::RegisterWorldTypes();
        GameLogic::RegisterFlowTypes();
        GameLogic::RegisterMainTypes();
        _settingsFile = (_data.Path() / "settings.json").string();
        Settings::Load(_settingsFile);
    }
    void TearDown() override {
        // Finish a level load the start-up began, so it cannot land in the next test.
        for (int i = 0; i < 8; ++i) Engine::SceneManager::Update();
        EngineTest::TearDown();
    }

    // The scene is called Start in each fixture folder, so root alone decides which configuration
    // the start-up reads. The frame afterwards gives the loaded objects their first update.
    static void Start(const char* root) {
        Engine::Resources::SetRoot(std::string(GOBBLE_TEST_FIXTURES "/") + root);
        ASSERT_TRUE(Engine::SceneManager::LoadScene("Start"));
        Application::RunFrame(0.02f);
    }

    // What a restarted program would read back from the settings file.
    int StoredInt(const char* key) {
        // Drops the values held in memory and loads the file again. A key the file lacks comes
        // back as -1, which no test stores, and the settings stay loaded so the test can go on.
        Settings::Unload();
        Settings::Load(_settingsFile);
        return Settings::GetInt(key, -1);
    }

    Gobble::Test::TempDir _data;
    std::string _settingsFile;
};

TEST_F(MainTest, StartUpBringsUpManagersInOrder) {
    // Set to something other than 60 first, so the 60 checked below must come from the start-up.
    Application::SetTargetFrameRate(30);
    Engine::LogCapture log;
    Start("GameCore");

    EXPECT_FALSE(Main::StartupFailed());
    // The fixture has no camera, player, views or sound device: the managers report those as they
    // should. What must not appear is a start-up step that stopped.
    for (const std::string& e : log.Errors()) EXPECT_EQ(e.rfind("Main:", 0), std::string::npos) << e;
    EXPECT_EQ(Application::TargetFrameRate(), 60);

    const auto& table = ConfigManger::Instance().LevelData;
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->MinID, 1u);
    EXPECT_EQ(table->LvCount, 3u);
    EXPECT_EQ(ConfigManger::Instance().GetTextContent(1), "Level {0}");

    // The scene managers were reached in start-up order, each created under "Main".
    SceneObject* main = SceneObject::Find("/Main");
    ASSERT_NE(main, nullptr);
    std::vector<std::string> children;
    // Children are listed in the order they were attached, so this list also shows the order in
    // which the managers were created.
    for (auto* child : main->GetTransform().Children()) children.push_back(child->GetSceneObject().Name());
    EXPECT_EQ(children, (std::vector<std::string>{"SoundManager", "AndroidSoundTool", "LevelManager",
                                                  "DistanceActiveManager", "SkillManager", "GuideManager"}));

    if constexpr (GameLogic::MDebug::Enabled) {
        std::vector<std::string> steps;
        // The prefix is 15 characters long, so the step number starts at index 15 and runs to the
        // next space: a line "Main: start-up 3 x" gives "3".
        for (const auto& line : log.Texts(Engine::ELogLevel::Info))
            if (line.rfind("Main: start-up ", 0) == 0)
                steps.push_back(line.substr(15, line.find(' ', 15) - 15));
        EXPECT_EQ(steps,
                  (std::vector<std::string>{"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12"}));
    }
}

TEST_F(MainTest, SchedulerAdvancesOncePerFrame) {
    Start("GameCore");
    // Compared with a count read after Start, so the frames already run do not matter. A scheduler
    // ticked twice a frame would show 6 more and not 3.
    const uint32_t before = Scheduler::Instance().CurFrame();
    for (int i = 0; i < 3; ++i) Application::RunFrame(0.02f);
    EXPECT_EQ(Scheduler::Instance().CurFrame(), before + 3);
}

TEST_F(MainTest, PauseResumeAndQuitEachFlushTheSettings) {
    Start("GameCore");

    // Each event gets a new value, so a match cannot be left over from the flush before it.
    Settings::SetInt("probe", 1);
    Application::SetPaused(true);
    EXPECT_EQ(StoredInt("probe"), 1);

    Settings::SetInt("probe", 2);
    Application::SetPaused(false);
    EXPECT_EQ(StoredInt("probe"), 2);

    Settings::SetInt("probe", 3);
    World::CallApplicationQuit();
    EXPECT_EQ(StoredInt("probe"), 3);
}

TEST_F(MainTest, LosingFocusHoldsTheLevelUnlessAskedToKeepRunning) {
    Start("GameCore");
    GameManager& game = GameManager::Instance();
    Engine::LaunchOptions& options = Engine::LaunchOptions::Current();
    // The launch options are shared by the whole process, so the old value is put back at the end.
    // The checks in between are EXPECTs, which carry on after a failure, so that last line is
    // reached.
    const bool before = options.PauseOnFocusLoss;

    options.PauseOnFocusLoss = true;
    Application::SetPaused(true);
    EXPECT_TRUE(game.IsPausedBy(GameManager::EPauseReason::Focus));
    EXPECT_FALSE(game.IsPlaying());
    Application::SetPaused(false);
    EXPECT_FALSE(game.IsPausedBy(GameManager::EPauseReason::Focus));

    options.PauseOnFocusLoss = false;
    Settings::SetInt("probe", 4);
    Application::SetPaused(true);
    EXPECT_FALSE(game.IsPausedBy(GameManager::EPauseReason::Focus));
    EXPECT_EQ(StoredInt("probe"), 4);  // the flush does not depend on the option
    Application::SetPaused(false);
    options.PauseOnFocusLoss = before;
}

TEST_F(MainTest, MalformedLevelTableStopsStartUpNamingFileAndRow) {
    // Opened before Start, because the error is logged while the scene starts.
    Engine::LogCapture log;
    Start("GameCoreBadTable");

    EXPECT_TRUE(Main::StartupFailed());
    EXPECT_TRUE(Application::QuitRequested());
    // An ASSERT, since the next check indexes the first line. Exactly one also shows that the
    // stopped start-up set off no further errors.
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_EQ(log.Errors()[0],
              "Main: start-up stopped at ConfigManger.Initialize: Config/LevelData.json: row 2 (ID 2): field "
              "\"PlayerInitWeight\" must be a signed 32-bit integer, not \"heavy\"");
    EXPECT_EQ(SceneObject::Find("/Main")->GetTransform().ChildCount(), 0u) << "no later step ran";
}

}  // namespace
