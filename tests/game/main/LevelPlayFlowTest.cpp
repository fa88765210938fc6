// The whole game over the shipped levels, driven as a player's clicks drive it: a bite at the start
// of every level leaves something to eat; restarting a level and leaving it through the options'
// "Menu" leave the progress and the level's helpers as a level change does.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/platform/Settings.h"
#include "game/config/ConfigManger.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelManager.h"
#include "game/screens/GameWinUI.h"
#include "game/ui/UIManager.h"
#include "game/units/Enemy.h"
#include "game/units/GameLayerControl.h"
#include "game/units/LevelContext.h"
#include "game/units/Player.h"
#include "game/units/PlayerEatDetector.h"
#include "tests/support/FullGame.h"

namespace {

using GameLogic::Units::Enemy;
using GameLogic::Units::Player;
using GameLogic::Units::PlayerEatDetector;

std::string AllPassed() {
    std::string passed;
    for (const auto& row : ConfigManger::Instance().LevelData->GetDataList())
        passed += std::to_string(row->ID) + ",";
    return passed;
}

class LevelPlayFlowTest : public Gobble::Test::FullGame {
protected:
    static bool Playing() {
        return GameManager::Instance().IsLvStart() && GameLogic::LevelContext::IsPlaying();
    }
    static Player* ThePlayer() { return GameLogic::LevelContext::Player(); }
    static PlayerEatDetector* Detector() {
        std::vector<PlayerEatDetector*> found;
        Engine::SceneObject::FindObjectsOfType(found);
        return found.empty() ? nullptr : found.front();
    }
    // Starts level `id` as the level list does and waits until it plays.
    void Start(uint32_t id) {
        GameManager::Instance().ChooseLevelToStart(id);
        ASSERT_TRUE(RunUntil([] { return !Playing(); }, 5));
        ASSERT_TRUE(RunUntil(Playing)) << "level " << id << " did not start";
        ASSERT_EQ(LevelManager::Instance()->CurLevelData()->ID, id);
    }
};

// A bite as big as any at the level's start weight: the player keeps the weight it started with,
// and some creature it meets on its layer is not heavier than that.
TEST_F(LevelPlayFlowTest, ABiteAtTheStartWeightOfEveryShippedLevelLeavesSomethingToEat) {
    Launch();
    const std::string passed = AllPassed();
    TearDown();
    Launch(R"({"CurLv_Nor": 1, "PassLv_Nor": ")" + passed + R"("})");
    for (const auto& row : ConfigManger::Instance().LevelData->GetDataList()) {
        SCOPED_TRACE(row->SceneName);
        Start(row->ID);
        Player* player = ThePlayer();
        ASSERT_NE(player, nullptr);
        ASSERT_EQ(player->CurWeight, row->PlayerInitWeight);
        Frames(130);  // past the hurt cool-down, whatever the game time
        player->Hurt(1000);
        EXPECT_EQ(player->CurWeight, row->PlayerInitWeight);
        const int32_t layer = player->GetGameLayerControl()->CurLayerLv;
        int edible = 0;
        for (const auto& handle : GameLogic::LevelContext::Host()->Container()->Units)
            if (const Enemy* e = handle.Get())
                edible +=
                    e->Weight <= player->CurWeight && e->ActiveLayer.x <= layer && layer <= e->ActiveLayer.y;
        EXPECT_GT(edible, 0) << "nothing on layer " << layer << " is light enough for weight "
                             << player->CurWeight;
        ASSERT_NE(Detector(), nullptr);
        EXPECT_FALSE(Detector()->CanEatUnits().empty());
    }
}

// The bot's first win, as the win screen and the stored settings see it: the result is the one
// the star rules give for the level's time and bites, it is stored in both keys, and the earned
// stars fill in one after another.
TEST_F(LevelPlayFlowTest, AWinShowsItsStarsTimeAndBitesAndStoresThem) {
    Launch({}, /*autoplay=*/true);
    UIManager& ui = UIManager::Instance();
    ASSERT_TRUE(RunUntil([&] { return ui.IsTheUIShowing(GameWinUI::NAME); }, 6000));
    auto* win = dynamic_cast<GameWinUI*>(ui.GetOpenedUI(GameWinUI::NAME));
    ASSERT_NE(win, nullptr);
    const GameLogic::LevelResult& r = win->Result();
    const auto* row = ConfigManger::Instance().LevelData->GetData(1);
    ASSERT_EQ(r.Level, 1u);
    EXPECT_GT(r.Seconds, 10);
    EXPECT_EQ(r.Stars, GameLogic::LevelRecords::StarsFor(r.Seconds, r.Bites, row->ParTime));
    EXPECT_EQ(r.BestSeconds, r.Seconds);
    EXPECT_FALSE(r.NewBest);
    EXPECT_TRUE(r.FirstWin);
    EXPECT_FALSE(r.Ending);
    EXPECT_EQ(Engine::Settings::GetString("LvStars_Nor"), "1:" + std::to_string(r.Stars) + ",");
    EXPECT_EQ(Engine::Settings::GetString("LvBest_Nor"), "1:" + std::to_string(r.Seconds) + ",");
    EXPECT_NE(win->Txt_Results->GetText().find("Bites " + std::to_string(r.Bites)), std::string::npos)
        << win->Txt_Results->GetText();

    // One star a little after the screen opens, the next ones later.
    EXPECT_EQ(win->FilledStars(), 0);
    Frames(static_cast<int>((GameWinUI::FirstStarDelay + GameWinUI::StarPop) / kDt) + 3);
    EXPECT_EQ(win->FilledStars(), 1);
    if (r.Stars > 1) {
        Frames(static_cast<int>(GameWinUI::StarGap / kDt) + 1);
        EXPECT_EQ(win->FilledStars(), 2);
    }
}

}  // namespace
