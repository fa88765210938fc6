// Changing the language while views are open, in the whole game: afterwards every text on screen
// is what a game started in that language shows in the same place, and
// nothing else changed: the same views show, the level stays paused or playing, the win screen's
// stars stay as they were.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/ui/Text.h"
#include "game/core/Enums.h"
#include "game/core/MessageCenter.h"
#include "game/core/MessageID.h"
#include "game/flow/GameManager.h"
#include "game/localization/LocalizeManager.h"
#include "game/screens/ControlsUI.h"
#include "game/screens/GameUI.h"
#include "game/screens/GameWinUI.h"
#include "game/screens/LevelUI.h"
#include "game/screens/SettingUI.h"
#include "game/ui/UIManager.h"
#include "game/units/LevelContext.h"
#include "tests/support/FullGame.h"

namespace Engine {
class Sprite;
}

namespace {

using LocalizationTool::EAppLanguage;
using LocalizationTool::LocalizeManager;
using Texts = std::map<std::string, std::string>;

// Every text on screen by its node's path (the views' and the cards' alike).
Texts AllTexts() {
    Texts out;
    for (Engine::Component* c : Engine::World::Components())
        if (const auto* text = dynamic_cast<const Engine::Text*>(c);
            text && !text->IsDestroyed() && text->IsActiveAndEnabled())
            out[text->GetSceneObject().Path()] = text->GetText();
    return out;
}

SettingUI* Options() { return dynamic_cast<SettingUI*>(UIManager::Instance().GetOpenedUI(SettingUI::NAME)); }

class LanguageSwapTest : public Gobble::Test::FullGame {
protected:
    // Plays `steps` in a game started in English, then changes to Chinese; plays them again in a
    // game started in Chinese; the two must show the same texts everywhere.
    void ExpectSwapMatchesAFreshStart(const std::function<void()>& steps, bool autoplay = false) {
        Launch({}, autoplay);
        steps();
        if (HasFatalFailure()) return;
        const Texts english = AllTexts();
        const std::vector<std::string> views = UIManager::Instance().ShowingViews();
        const bool paused = GameManager::Instance().IsPausedByAnyReason();
        const bool started = GameManager::Instance().IsLvStart();
        const int stars = WinStars();
        LocalizeManager::Instance()->SetLanguage(EAppLanguage::Chinese);
        const Texts swapped = AllTexts();
        EXPECT_EQ(UIManager::Instance().ShowingViews(), views);
        EXPECT_EQ(GameManager::Instance().IsPausedByAnyReason(), paused);
        EXPECT_EQ(GameManager::Instance().IsLvStart(), started);
        EXPECT_EQ(WinStars(), stars);
        TearDown();

        Launch(R"({"key_language": 1})", autoplay);
        steps();
        if (HasFatalFailure()) return;
        const Texts chinese = AllTexts();
        size_t changed = 0;
        for (const auto& [path, text] : chinese) {
            const auto it = swapped.find(path);
            ASSERT_NE(it, swapped.end()) << path;
            EXPECT_EQ(it->second, text) << path << " still shows \"" << english.at(path) << "\"";
            changed += english.count(path) && english.at(path) != text ? 1 : 0;
        }
        EXPECT_EQ(swapped.size(), chinese.size());
        EXPECT_GE(changed, 3u);  // the comparison saw Chinese, not two English games
    }

    static int WinStars() {
        const auto* win = dynamic_cast<const GameWinUI*>(UIManager::Instance().GetOpenedUI(GameWinUI::NAME));
        return win ? win->FilledStars() : -1;
    }
    static void ToMenu() {
        ASSERT_TRUE(RunUntil([] {
            const UIManager& ui = UIManager::Instance();
            return ui.IsTheUIShowing("MenuUI") && !ui.IsTheUIShowing("LoadingUI");
        }));
    }
};

TEST_F(LanguageSwapTest, MenuLevelListOptionsAndControls) {
    ExpectSwapMatchesAFreshStart([] {
        ToMenu();
        UIManager::Instance().ShowGameUI(LevelUI::NAME);
        Frames(3);
        ASSERT_NE(Options(), nullptr);
        Options()->OpenOptions();
        UIManager::Instance().ShowGameUI(ControlsUI::NAME);
        Frames(3);
    });
}

TEST_F(LanguageSwapTest, HudTitleCardSkillDetailAndOptionsInALevel) {
    ExpectSwapMatchesAFreshStart([] {
        ToMenu();
        GameManager::Instance().StartGame();
        ASSERT_TRUE(RunUntil([] { return GameLogic::LevelContext::IsPlaying(); }));
        Frames(20);  // the title card is up
        UIManager::Instance().ShowGameUI(GameUI::SkillDetailUIName);
        Extend::Event::MessageCenter::SendMessage<GameLogic::ESkillType, std::shared_ptr<Engine::Sprite>>(
            Extend::Event::MessageID::UI_SKILL_DETAIL_SHOW, GameLogic::ESkillType::Magnet, nullptr);
        Options()->OpenOptions();
        Frames(2);
    });
}

TEST_F(LanguageSwapTest, WinScreenWhileItsStarsFill) {
    ExpectSwapMatchesAFreshStart(
        [] {
            ASSERT_TRUE(RunUntil([] { return UIManager::Instance().IsTheUIShowing(GameWinUI::NAME); }, 6000));
            Frames(static_cast<int>(GameWinUI::FirstStarDelay / kDt) + 10);
        },
        /*autoplay=*/true);
}

}  // namespace
