// Real level play allocates nothing per frame. The whole game runs as the program wires it (every
// subsystem, the shipped assets, a seeded fixed-step headless run with the bot playing) through
// two levels to their wins and on into the third: spawns from the pools, eats, growth from layer
// to layer, skills, sounds, the level changes. Every heap call of a frame that starts and ends in level
// play is counted, the C library's included; loading, the win screen and the menus are left out,
// as they may build what play then reuses.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>

#include "engine/EngineTypes.h"
#include "engine/anim/AnimSystem.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Application.h"
#include "engine/core/LaunchOptions.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/Physics2D.h"
#include "engine/platform/DataPaths.h"
#include "engine/platform/Random.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/UISystem.h"
#include "game/bt/blackboard/GlobalBlackboard.h"
#include "game/core/Singleton.h"
#include "game/main/AutoPlay.h"
#include "game/main/GameTypes.h"
#include "game/ui/UIManager.h"
#include "game/units/LevelContext.h"
#include "game/units/Player.h"
#include "tests/support/AllocCounter.h"
#include "tests/support/GobbleTest.h"
#include "tests/support/TempDir.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;

class RealPlayAllocTest : public Gobble::Test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Engine::LaunchOptions& opt = Engine::LaunchOptions::Current();
        opt.Headless = true;
        opt.Autoplay = true;
        opt.FixedDt = kDt;
        opt.Seed = 3;
        opt.DataDir = _data.Str();
        Engine::DataPaths::SetDataDir(opt.DataDir);
        Engine::Resources::SetRoot(GOBBLE_SOURCE_ASSETS);
        Engine::Random::SetReproducible(true);
        Engine::Random::Seed(*opt.Seed);
        Engine::Time::Reset();
        Engine::RegisterAllTypes();
        GameLogic::RegisterAllTypes();
        Engine::InputSystem::Install(opt);
        Engine::UISystem::Install();
        Engine::AnimSystem::Install();
        Engine::Physics2D::Install();
        Engine::AudioSystem::Install(Engine::AudioDesc{.Headless = true});
        Engine::RenderSystem::Install(opt);
        _bot = GameLogic::AutoPlay::Install();
    }

    void TearDown() override {
        Engine::World::Clear();
        Singletons::DestroyAll();
        BT::GlobalBlackboard::Shutdown();
        EngineTest::TearDown();
    }

    // A level in play: its view shows (no loading cover, no win screen, no menu), it runs, and no
    // sound is still being read (that happens on a thread of its own, at its own pace).
    static bool InLevel() {
        const UIManager& ui = UIManager::Instance();
        const Engine::AudioSystem* audio = Engine::AudioSystem::Instance();
        return !ui.IsTheUIShowing("LoadingUI") && !ui.IsTheUIShowing("GameWinUI") &&
               !ui.IsTheUIShowing("MenuUI") && GameLogic::LevelContext::IsPlaying() &&
               (audio == nullptr || audio->PendingLoads() == 0);
    }

    static int PlayerWeight() {
        const GameLogic::Units::Player* player = GameLogic::LevelContext::Player();
        return player ? player->CurWeight : 0;
    }

    Gobble::Test::TempDir _data;
    GameLogic::AutoPlay* _bot = nullptr;
};

TEST_F(RealPlayAllocTest, LevelPlayThroughTwoWinsIntoTheThirdLevelMakesNoHeapCalls) {
    ASSERT_TRUE(Engine::SceneManager::LoadScene(Engine::LaunchOptions::Current().Scene));
    ASSERT_NE(_bot, nullptr);

    // The same seed plays the same way everywhere: the levels are won near frames 2,600 and 4,900.
    // Two level changes, so that what a level makes on first use in play shows in the second one.
    constexpr size_t kWins = 2;
    constexpr int kMaxFrames = 12000;
    constexpr int kFramesIntoLastLevel = 300;
    std::array<size_t, kWins + 1> callsInLevel{};
    std::array<int, kWins + 1> grownInLevel{};
    size_t worst = 0;
    int playFrames = 0, framesWithCalls = 0, firstFrameWithCalls = -1, lastLevelFrames = 0;
    for (int frame = 0; frame < kMaxFrames && lastLevelFrames < kFramesIntoLastLevel; ++frame) {
        const size_t level = std::min(_bot->Wins().size(), kWins);
        const bool playing = InLevel();
        const int weight = PlayerWeight();
        const size_t before = Gobble::Test::AllocationCount(Gobble::Test::EHeapCalls::All);
        Engine::Application::RunFrame(kDt);
        const size_t n = Gobble::Test::AllocationCount(Gobble::Test::EHeapCalls::All) - before;
        if (!playing || !InLevel() || _bot->Wins().size() != level) continue;
        ++playFrames;
        if (level == kWins) ++lastLevelFrames;
        grownInLevel[level] += PlayerWeight() > weight ? 1 : 0;
        callsInLevel[level] += n;
        worst = std::max(worst, n);
        if (n > 0 && firstFrameWithCalls < 0) firstFrameWithCalls = frame;
        framesWithCalls += n > 0 ? 1 : 0;
    }

    // The run saw what it is meant to cover: won levels, the player eating and growing in each.
    ASSERT_EQ(_bot->Wins().size(), kWins) << "the levels were not won within " << kMaxFrames << " frames";
    ASSERT_GE(lastLevelFrames, kFramesIntoLastLevel) << "the next level did not play on after the win";
    for (size_t level = 0; level <= kWins; ++level)
        EXPECT_GT(grownInLevel[level], 0) << "the player ate nothing in level " << level + 1;

    size_t calls = 0;
    std::string perLevel;
    for (size_t level = 0; level <= kWins; ++level) {
        calls += callsInLevel[level];
        perLevel += (level ? ", " : "") + std::to_string(callsInLevel[level]);
    }
    EXPECT_EQ(calls, 0u) << framesWithCalls << " of " << playFrames << " play frames made heap calls ("
                         << static_cast<double>(calls) / playFrames << " per frame; by level " << perLevel
                         << "; " << worst << " in the worst frame; the first at frame " << firstFrameWithCalls
                         << ")";
}

}  // namespace
