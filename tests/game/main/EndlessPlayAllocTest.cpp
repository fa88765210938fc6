// An endless run makes no heap call in play. The program itself runs, through its own main(), as
// `gobble --headless --autoplay --fixed-dt 0.016667 --seed 3` over stored progress with every level
// of the table passed, so the bot goes from the menu into the endless sea and plays the run to its
// end: layers past the widest view added in play, the creatures and their dens grown, more hunters
// let in, the powers' hint cards shown. Every heap call of a frame that starts and ends in the run's
// play is counted, the C library's included; the loading, the end card and the menu are left out.

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Application.h"
#include "engine/core/SceneObject.h"
#include "game/flow/LevelControl_Endless.h"
#include "game/flow/LevelManager.h"
#include "game/main/AutoPlay.h"
#include "game/ui/UIManager.h"
#include "game/units/LevelContext.h"
#include "tests/game/main/BotProgramRun.h"
#include "tests/support/AllocCounter.h"
#include "tests/support/TempDir.h"

namespace {

using Gobble::Test::AllocationCount;
using Gobble::Test::EHeapCalls;

// Every level of the shipped table, as the stored passed list.
std::string AllLevelsPassed(uint32_t& last) {
    std::ifstream in(std::string(GOBBLE_SOURCE_ASSETS) + "/Config/LevelData.json");
    const nlohmann::json table = nlohmann::json::parse(in);
    std::string passed;
    last = 0;
    for (const auto& row : table["rows"]) {
        const uint32_t id = row["ID"].get<uint32_t>();
        passed += std::to_string(id) + ",";
        last = std::max(last, id);
    }
    return passed;
}

// The endless run in play: its view shows (no loading cover, no end card, no menu), it runs, and
// no sound is still being read (that happens on a thread of its own, at its own pace).
bool InRun() {
    const UIManager& ui = UIManager::Instance();
    const Engine::AudioSystem* audio = Engine::AudioSystem::Instance();
    const LevelManager* lm = LevelManager::Instance();
    return lm && lm->IsEndless() && !ui.IsTheUIShowing("LoadingUI") && !ui.IsTheUIShowing("GameWinUI") &&
           !ui.IsTheUIShowing("MenuUI") && GameLogic::LevelContext::IsLvStart() &&
           (audio == nullptr || audio->PendingLoads() == 0);
}

struct Watch {
    static constexpr int kMaxFrames = 60000;  // a run that has not ended by then stops the test

    int Frames = 0;
    int PlayFrames = 0;
    size_t Calls = 0;
    int FramesWithCalls = 0;
    int FirstFrameWithCalls = -1;
    int LayersAdded = 0;
    bool Ended = false;
    bool Stuck = false;
    bool WasInRun = false;
    size_t CountBefore = 0;

    void AfterFrame() {
        const size_t n = AllocationCount(EHeapCalls::All) - CountBefore;
        ++Frames;
        const bool inRun = InRun();
        if (WasInRun && inRun) {
            ++PlayFrames;
            Calls += n;
            FramesWithCalls += n > 0 ? 1 : 0;
            if (n > 0 && FirstFrameWithCalls < 0) FirstFrameWithCalls = Frames;
        }
        if (const LevelManager* lm = LevelManager::Instance(); lm && lm->LevelCtrl_Endless)
            LayersAdded = std::max(LayersAdded, lm->LevelCtrl_Endless->LayersAdded());
        const auto* bot = Engine::SceneObject::FindObjectOfType<GameLogic::AutoPlay>();
        if (bot && bot->EndlessPlayed()) {
            Ended = true;
            Engine::Application::Quit();
        }
        if (Frames > kMaxFrames) {
            Stuck = true;
            Engine::Application::Quit();
        }
        WasInRun = inRun;
        CountBefore = AllocationCount(EHeapCalls::All);  // the queries above are not the next frame's
    }
};

TEST(EndlessPlayAllocTest, AnEndlessRunPlayedToItsEndMakesNoHeapCallInPlay) {
    Gobble::Test::TempDir data;
    uint32_t last = 0;
    const std::string passed = AllLevelsPassed(last);
    {
        std::ofstream settings(data.Path() / "settings.json");
        settings << nlohmann::json{{"CurLv_Nor", last}, {"PassLv_Nor", passed}}.dump();
    }
    Watch watch;
    const int rc = Gobble::Test::RunBotProgram(data.Str(), [&watch] { watch.AfterFrame(); });
    ASSERT_EQ(rc, 0);

    // The run saw what it is meant to cover: its end, and layers past the widest view on the way.
    ASSERT_FALSE(watch.Stuck) << "the endless run did not end within " << Watch::kMaxFrames << " frames";
    ASSERT_TRUE(watch.Ended);
    EXPECT_GT(watch.PlayFrames, 3000);
    EXPECT_GT(watch.LayersAdded, 8) << "the run should grow well past the widest view";
    EXPECT_EQ(watch.Calls, 0u) << watch.Calls << " heap calls in " << watch.FramesWithCalls << " of "
                               << watch.PlayFrames << " frames of the run's play, the first at frame "
                               << watch.FirstFrameWithCalls;
}

}  // namespace
