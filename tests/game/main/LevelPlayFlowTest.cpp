// The whole game over the shipped levels, driven as a player's clicks drive it: a bite at the start
// of every level leaves something to eat; restarting a level and leaving it through the options'
// "Menu" leave the progress and the level's helpers as a level change does; a break holds every
// clock of play, and running skills outlive their level.

#include <gtest/gtest.h>

#include <chrono>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Application.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/platform/Settings.h"
#include "game/audio/SoundManager.h"
#include "game/config/ConfigManger.h"
#include "game/core/MessageCenter.h"
#include "game/core/MessageID.h"
#include "game/flow/AnalyticsManager.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelManager.h"
#include "game/flow/SkillCommand_Timer.h"
#include "game/flow/SkillManager.h"
#include "game/level/LevelContainer.h"
#include "game/level/LevelGoal.h"
#include "game/screens/GameUI.h"
#include "game/screens/GameUI_SkillBtn.h"
#include "game/screens/GameWinUI.h"
#include "game/screens/SettingUI.h"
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

// The music follows the sea: a level of each sea plays that sea's own bed, chosen as a player
// chooses levels, back and forth between the seas, and the three seas have three different beds.
TEST_F(LevelPlayFlowTest, EachSeasLevelsPlayThatSeasMusicBed) {
    Launch();
    const std::string passed = AllPassed();
    TearDown();
    Launch(R"({"CurLv_Nor": 1, "PassLv_Nor": ")" + passed + R"("})");
    const ConfigManger& config = ConfigManger::Instance();
    std::set<std::string> beds;
    for (const uint32_t id : {1u, 10u, 11u, 20u, 21u, 30u, 12u, 2u, 25u}) {
        SCOPED_TRACE("level " + std::to_string(id));
        Start(id);
        const Assets::Config::SeaData* sea = config.SeaOfLevel(id);
        ASSERT_NE(sea, nullptr);
        // The bed's file is read off the main thread and arrives in a later frame: on a busy
        // machine that can take a while, so wait for it (up to 10 s) rather than a frame count.
        const auto arrived = [&] {
            const Engine::AudioSource* m = SoundManager::Instance()->MusicSource();
            return m && m->Clip() && m->Clip()->Name() == sea->Music;
        };
        for (int i = 0; i < 1000 && !arrived(); ++i) {
            Frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        const Engine::AudioSource* music = SoundManager::Instance()->MusicSource();
        ASSERT_NE(music, nullptr);
        ASSERT_NE(music->Clip(), nullptr);
        EXPECT_EQ(music->Clip()->Name(), sea->Music);
        EXPECT_TRUE(music->Loop());
        beds.insert(music->Clip()->Name());
    }
    EXPECT_EQ(beds.size(), 3u);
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

// A break the player takes (the options open, the window in the background) is not the player's
// time: the win's seconds leave it out, while the analytics' "level_usetime" still counts it.
TEST_F(LevelPlayFlowTest, TimeHeldByAPauseIsNotCountedInTheLevelsTime) {
    Launch({}, /*autoplay=*/true);
    ASSERT_TRUE(RunUntil(Playing));
    Frames(120);
    constexpr float kBreak = 30.0f;
    GameManager& game = GameManager::Instance();
    game.SetPause(GameManager::EPauseReason::Focus, true);
    Frames(static_cast<int>(kBreak / 2 / kDt));
    game.SetPause(GameManager::EPauseReason::Options, true);  // a second reason inside the first
    game.SetPause(GameManager::EPauseReason::Focus, false);
    Frames(static_cast<int>(kBreak / 2 / kDt));
    game.SetPause(GameManager::EPauseReason::Options, false);
    UIManager& ui = UIManager::Instance();
    ASSERT_TRUE(RunUntil([&] { return ui.IsTheUIShowing(GameWinUI::NAME); }, 6000));
    const int32_t useTime = AnalyticsManager::LevelUseTime();  // the frame of the win
    const GameLogic::LevelResult& r = LevelManager::Instance()->LastResult();
    EXPECT_GT(r.Seconds, 10);
    EXPECT_NEAR(r.Seconds, useTime - static_cast<int32_t>(kBreak), 1);
    EXPECT_EQ(Engine::Settings::GetString("LvBest_Nor"), "1:" + std::to_string(r.Seconds) + ",");
}

SettingUI* Options() { return dynamic_cast<SettingUI*>(UIManager::Instance().GetOpenedUI(SettingUI::NAME)); }

bool IsOwnCreature(const GameLogic::Units::Unit* unit) {
    if (!unit) return false;
    for (const auto& handle : GameLogic::LevelContext::Host()->Container()->Units)
        if (handle.Get() == unit) return true;
    return false;
}

// "Restart" in the options plays the same level again from its start: a fresh player weight, the
// options and the pause gone, the stored progress as it was.
TEST_F(LevelPlayFlowTest, RestartPlaysTheLevelAgainAndLeavesTheProgressAlone) {
    Launch(R"({"CurLv_Nor": 2, "PassLv_Nor": "1,"})");
    ASSERT_TRUE(RunUntil([] { return GameManager::Instance().IsLvInited(); }));
    GameManager::Instance().StartGame();
    ASSERT_TRUE(RunUntil(Playing));
    Frames(120);
    ThePlayer()->CurWeight += 5;  // as if it had eaten
    const std::string passed = Engine::Settings::GetString("PassLv_Nor");
    const int current = Engine::Settings::GetInt("CurLv_Nor");

    SettingUI* options = Options();
    ASSERT_NE(options, nullptr);
    options->OpenOptions();
    ASSERT_TRUE(options->Btn_Restart->GetSceneObject().ActiveInHierarchy());
    options->Btn_Restart->Press();
    EXPECT_FALSE(options->IsOptionOpen());
    ASSERT_TRUE(RunUntil([] { return !Playing(); }, 5));
    ASSERT_TRUE(RunUntil(Playing));
    EXPECT_EQ(LevelManager::Instance()->CurLevelData()->ID, 2u);
    EXPECT_EQ(ThePlayer()->CurWeight, LevelManager::Instance()->CurLevelData()->PlayerInitWeight);
    EXPECT_EQ(ThePlayer()->Bites(), 0);
    EXPECT_EQ(Engine::Settings::GetString("PassLv_Nor"), passed);
    EXPECT_EQ(Engine::Settings::GetInt("CurLv_Nor"), current);
    EXPECT_FALSE(GameManager::Instance().IsPausedByAnyReason());
}

// Leaving a level through the options' "Menu" stands the eat detector down as a win does, so the
// arrow of the level played next points at one of that level's own creatures.
TEST_F(LevelPlayFlowTest, AfterMenuMidLevelTheNextLevelsArrowPointsAtItsOwnCreature) {
    Launch();
    ASSERT_TRUE(RunUntil([] { return GameManager::Instance().IsLvInited(); }));
    GameManager::Instance().StartGame();
    ASSERT_TRUE(RunUntil(Playing));
    ASSERT_TRUE(RunUntil([] { return Detector() && Detector()->CurNearest() != nullptr; }));

    Options()->OpenOptions();
    Options()->Btn_Menu->Press();
    ASSERT_TRUE(RunUntil([] {
        return UIManager::Instance().IsTheUIShowing("MenuUI") && GameManager::Instance().IsLvInited();
    }));
    EXPECT_FALSE(Detector()->IsActive());
    EXPECT_FALSE(UIManager::Instance().IsTheUIShowing("GuideUI"));
    // On the menu the options offer neither "Menu" nor "Restart".
    Options()->OpenOptions();
    EXPECT_FALSE(Options()->Btn_Restart->GetSceneObject().ActiveSelf());
    EXPECT_FALSE(Options()->Btn_Menu->GetSceneObject().ActiveSelf());
    Options()->CloseOptions();

    GameManager::Instance().StartGame();
    ASSERT_TRUE(RunUntil(Playing));
    EXPECT_TRUE(Detector()->IsActive());
    ASSERT_TRUE(RunUntil([] { return Detector()->CurNearest() != nullptr; }, 60));
    EXPECT_TRUE(IsOwnCreature(Detector()->CurNearest()));
    EXPECT_TRUE(UIManager::Instance().IsTheUIShowing("GuideUI"));
}

// The play time each running skill has left in its phase (active or cooling down).
float PhaseLeft(GameLogic::ESkillType type) {
    for (const auto& c : SkillManager::Instance()->ActiveSkills())
        if (const auto* t = dynamic_cast<const GameLogic::Skill::SkillCommand_Timer*>(c.get());
            t && t->SkillType() == type)
            return t->TimerFactor();
    return -1.0f;
}

GameUI* Hud() { return dynamic_cast<GameUI*>(UIManager::Instance().GetOpenedUI(GameUI::NAME)); }

// The wait for the next free skill as the panel reads it ("m:s"), in seconds; -1 when it shows none.
int OfferWaitShown() {
    const std::string& text = Hud()->Txt_SkillTimer->GetText();
    const size_t colon = text.find(':');
    if (colon == std::string::npos) return -1;
    return std::stoi(text.substr(0, colon)) * 60 + std::stoi(text.substr(colon + 1));
}

// A break the player takes holds everything that counts play time: the skills' active and
// cool-down phases, the free skill's offer and the wait for the next one. They go on from where
// they stood once play goes on.
TEST_F(LevelPlayFlowTest, EveryPlayClockStandsStillWhileThePlayerHoldsPlay) {
    using GameLogic::ESkillType;
    Launch();
    ASSERT_TRUE(RunUntil([] { return GameManager::Instance().IsLvInited(); }));
    GameManager::Instance().StartGame();
    ASSERT_TRUE(RunUntil(Playing));
    SkillManager& skills = *SkillManager::Instance();
    skills.PlaySkill(ESkillType::Magnet);
    Frames(static_cast<int>(16.0f / kDt));  // the magnet is cooling down
    ASSERT_GT(PhaseLeft(ESkillType::Magnet), 0.0f);

    struct Hold {
        const char* name;
        void (*set)(bool);
    };
    const Hold holds[] = {
        {"options open", [](bool on) { on ? Options()->OpenOptions() : Options()->CloseOptions(); }},
        {"window in the background", [](bool on) { Engine::Application::SetPaused(on); }},
    };
    const int heldFrames = static_cast<int>(25.0f / kDt);  // longer than an offer stands

    // An offer made just before the break is still there after it.
    Extend::Event::MessageCenter::SendMessage<>(Extend::Event::MessageID::UI_GAME_SHOW_SKILL_ITEM);
    ASSERT_TRUE(Hud()->IsOfferOpen());
    for (const Hold& hold : holds) {
        SCOPED_TRACE(hold.name);
        hold.set(true);
        ASSERT_TRUE(GameManager::Instance().IsPausedByAnyReason());
        Frames(heldFrames);
        hold.set(false);
        EXPECT_TRUE(Hud()->IsOfferOpen());
    }

    // Taking it starts its skill (the one not running) and the wait for the next offer.
    skills.PlaySkill(Hud()->CurSkill());
    ASSERT_EQ(Hud()->CurSkill(), ESkillType::SpeedUp);
    ASSERT_EQ(OfferWaitShown(), GameUI::NextOfferSeconds);
    for (const Hold& hold : holds) {
        SCOPED_TRACE(hold.name);
        const float running = PhaseLeft(ESkillType::SpeedUp);
        const float cooling = PhaseLeft(ESkillType::Magnet);
        const int wait = OfferWaitShown();
        hold.set(true);
        Frames(heldFrames);
        EXPECT_FLOAT_EQ(PhaseLeft(ESkillType::SpeedUp), running);
        EXPECT_FLOAT_EQ(PhaseLeft(ESkillType::Magnet), cooling);
        EXPECT_EQ(OfferWaitShown(), wait);
        hold.set(false);
        Frames(static_cast<int>(3.0f / kDt));
        EXPECT_NEAR(PhaseLeft(ESkillType::SpeedUp), running - 3.0f, 0.05f);
        EXPECT_NEAR(PhaseLeft(ESkillType::Magnet), cooling - 3.0f, 0.05f);
        EXPECT_NEAR(OfferWaitShown(), wait - 3, 1);
    }
}

// Running skills outlive their level: through a restart, the next level and the menu, a skill goes
// on in the phase it was in with the time it had left, counting only while a level plays, and the
// new level's skill buttons show it.
TEST_F(LevelPlayFlowTest, RunningSkillsCarryTheirTimeIntoTheNextLevelThatPlays) {
    using GameLogic::ESkillType;
    Launch(R"({"CurLv_Nor": 2, "PassLv_Nor": "1,"})");
    ASSERT_TRUE(RunUntil([] { return GameManager::Instance().IsLvInited(); }));
    GameManager::Instance().StartGame();
    ASSERT_TRUE(RunUntil(Playing));

    struct Change {
        const char* name;
        uint32_t nextLevel;
        void (*go)();
    };
    const Change changes[] = {
        {"restart", 2,
         [] {
             Options()->OpenOptions();
             Options()->Btn_Restart->Press();
         }},
        {"next level", 3,
         [] {
             Player* player = ThePlayer();
             player->CurWeight = LevelManager::Instance()->LevelContainer->LevelGoalCtrl->GoalWeight;
             player->OnWeightChange.Invoke(player->CurWeight);
             ASSERT_TRUE(UIManager::Instance().IsTheUIShowing(GameWinUI::NAME));
             Frames(30);  // a moment on the win view, which counts as the skills go
             auto* win = dynamic_cast<GameWinUI*>(UIManager::Instance().GetOpenedUI(GameWinUI::NAME));
             ASSERT_NE(win, nullptr);
             win->Btn_Next->Press();
         }},
        {"menu, then another level", 1,
         [] {
             Options()->OpenOptions();
             Options()->Btn_Menu->Press();
             ASSERT_TRUE(RunUntil([] {
                 return UIManager::Instance().IsTheUIShowing("MenuUI") &&
                        GameManager::Instance().IsLvInited();
             }));
             Frames(static_cast<int>(5.0f / kDt));  // a while on the menu: no play time
             GameManager::Instance().ChooseLevelToStart(1);
         }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        SkillManager& skills = *SkillManager::Instance();
        skills.PlaySkill(ESkillType::Magnet);
        Frames(static_cast<int>(17.0f / kDt));  // the magnet cools down
        skills.PlaySkill(ESkillType::SpeedUp);
        Frames(60);
        const float cooling = PhaseLeft(ESkillType::Magnet);
        const float running = PhaseLeft(ESkillType::SpeedUp);
        ASSERT_GT(cooling, 0.0f);
        ASSERT_GT(running, 0.0f);
        ASSERT_FLOAT_EQ(ThePlayer()->SpeedMultipler, 2.0f);

        change.go();
        ASSERT_TRUE(RunUntil([] { return !Playing(); }, 5));
        ASSERT_TRUE(RunUntil(Playing));
        ASSERT_EQ(LevelManager::Instance()->CurLevelData()->ID, change.nextLevel);
        // Only the win view's half second is counted; loading and the menu are not play.
        EXPECT_NEAR(PhaseLeft(ESkillType::Magnet), cooling, 0.6f);
        EXPECT_NEAR(PhaseLeft(ESkillType::SpeedUp), running, 0.6f);
        EXPECT_FLOAT_EQ(ThePlayer()->SpeedMultipler, 2.0f);
        const GameUI_SkillBtn* magnet = Hud()->SkillBtns[1].Get();
        ASSERT_NE(magnet, nullptr);
        EXPECT_EQ(magnet->Txt_CD->GetText(), std::to_string(static_cast<int>(PhaseLeft(ESkillType::Magnet))));

        // Both run out in the new level, and its buttons are ready again.
        Frames(static_cast<int>((running + 61.0f) / kDt));
        EXPECT_FALSE(skills.IsRunning(ESkillType::Magnet));
        EXPECT_FALSE(skills.IsRunning(ESkillType::SpeedUp));
        EXPECT_FLOAT_EQ(ThePlayer()->SpeedMultipler, 1.0f);
        EXPECT_EQ(magnet->Txt_CD->GetText(), "");
    }
}

}  // namespace
