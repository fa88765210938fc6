// Real level play makes no heap call. The program itself runs, through its own main() (every
// subsystem, the shipped assets, the stored settings and their autosave), as
// `gobble --headless --autoplay --fixed-dt 0.016667 --seed 3`, and the bot plays every level of
// the level table to its win, one after the other, and on into the first level again: every level
// the table holds is covered, and every level change. Every heap call of a frame that starts and
// ends in level play is counted, the C library's included; loading, the win screen and the menus
// are left out, as they may build what play then reuses.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Application.h"
#include "engine/core/SceneObject.h"
#include "game/config/ConfigManger.h"
#include "game/main/AutoPlay.h"
#include "game/ui/UIManager.h"
#include "game/units/LevelContext.h"
#include "game/units/Player.h"
#include "tests/game/main/BotProgramRun.h"
#include "tests/support/AllocCounter.h"
#include "tests/support/TempDir.h"

namespace {

using Gobble::Test::AllocationCount;
using Gobble::Test::EHeapCalls;

// A level in play: its view shows (no loading cover, no win screen, no menu), it runs, and no
// sound is still being read (that happens on a thread of its own, at its own pace).
bool InLevel() {
    const UIManager& ui = UIManager::Instance();
    const Engine::AudioSystem* audio = Engine::AudioSystem::Instance();
    return !ui.IsTheUIShowing("LoadingUI") && !ui.IsTheUIShowing("GameWinUI") &&
           !ui.IsTheUIShowing("MenuUI") && GameLogic::LevelContext::IsLvStart() &&
           (audio == nullptr || audio->PendingLoads() == 0);
}

int PlayerWeight() {
    const GameLogic::Units::Player* player = GameLogic::LevelContext::Player();
    return player ? player->CurWeight : 0;
}

size_t TableLevels() {
    const ConfigManger& config = ConfigManger::Instance();
    return config.LevelData ? config.LevelData->LvCount : 0;
}

// What the frames of the run showed, level by level (in the order played; the last entry is the
// first level played again).
struct Watch {
    // A level the bot cannot win within this many frames stops the run (and fails the test).
    static constexpr int kMaxFramesPerLevel = 15000;
    static constexpr int kFramesIntoWrappedLevel = 300;

    struct Level {
        int PlayFrames = 0;
        int GrownFrames = 0;
        size_t Calls = 0;
        int FramesWithCalls = 0;
        size_t Worst = 0;
        int FirstFrameWithCalls = -1;
    };

    GameLogic::AutoPlay* Bot = nullptr;
    size_t Levels = 0;  // in the table
    std::vector<Level> Played{Level{}};
    int Frame = 0;
    int FramesInLevel = 0;
    bool WasInLevel = false;
    size_t WinsBefore = 0;
    int WeightBefore = 0;
    size_t CountBefore = 0;
    bool Stuck = false;

    void AfterFrame() {
        ++Frame;
        const size_t n = AllocationCount(EHeapCalls::All) - CountBefore;
        if (!Bot) Bot = Engine::SceneObject::FindObjectOfType<GameLogic::AutoPlay>();
        if (Levels == 0) Levels = TableLevels();
        const size_t wins = Bot ? Bot->Wins().size() : 0;
        const bool inLevel = InLevel();
        const int weight = PlayerWeight();
        if (WasInLevel && inLevel && wins == WinsBefore) {
            Level& level = Played.back();
            ++level.PlayFrames;
            level.GrownFrames += weight > WeightBefore ? 1 : 0;
            level.Calls += n;
            level.Worst = std::max(level.Worst, n);
            level.FramesWithCalls += n > 0 ? 1 : 0;
            if (n > 0 && level.FirstFrameWithCalls < 0) level.FirstFrameWithCalls = Frame;
        }
        if (wins != WinsBefore) {
            Played.emplace_back();
            FramesInLevel = 0;
        }
        ++FramesInLevel;
        if (Levels > 0 && wins >= Levels && Played.back().PlayFrames >= kFramesIntoWrappedLevel)
            Engine::Application::Quit();
        if (FramesInLevel > kMaxFramesPerLevel) {
            Stuck = true;
            Engine::Application::Quit();
        }
        WasInLevel = inLevel;
        WinsBefore = wins;
        WeightBefore = weight;
        CountBefore = AllocationCount(EHeapCalls::All);  // the queries above are not the next frame's
    }
};

TEST(RealPlayAllocTest, EveryLevelOfTheTablePlayedToItsWinMakesNoHeapCallInPlay) {
    Gobble::Test::TempDir data;
    Watch watch;
    const int rc = Gobble::Test::RunBotProgram(data.Str(), [&watch] { watch.AfterFrame(); });
    ASSERT_EQ(rc, 0);

    // The run saw what it is meant to cover: every level of the table won, the player eating and
    // growing in each, and the first level played again after the last.
    ASSERT_GT(watch.Levels, 0u);
    ASSERT_FALSE(watch.Stuck) << "level " << watch.Played.size() << " was not won within "
                              << Watch::kMaxFramesPerLevel << " frames";
    ASSERT_EQ(watch.Played.size(), watch.Levels + 1);
    size_t calls = 0;
    int playFrames = 0;
    std::string perLevel;
    for (size_t i = 0; i < watch.Played.size(); ++i) {
        const Watch::Level& level = watch.Played[i];
        EXPECT_GT(level.GrownFrames, 0) << "the player ate nothing in level " << i + 1 << " of the run";
        calls += level.Calls;
        playFrames += level.PlayFrames;
        if (level.Calls == 0) continue;
        perLevel += "\n  level " + std::to_string(i + 1) + " of the run: " + std::to_string(level.Calls) +
                    " calls in " + std::to_string(level.FramesWithCalls) + " of " +
                    std::to_string(level.PlayFrames) + " frames, " + std::to_string(level.Worst) +
                    " in the worst, the first at frame " + std::to_string(level.FirstFrameWithCalls);
    }
    EXPECT_EQ(calls, 0u) << calls << " heap calls in " << playFrames << " frames of level play over "
                         << watch.Played.size() << " levels:" << perLevel;
}

}  // namespace
