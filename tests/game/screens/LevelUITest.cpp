// The level list over a table of eight levels: the state of each entry, what a click on an entry
// does, and that a choice sent while the list is closed reaches nobody.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/platform/Settings.h"
#include "engine/render/Sprite.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/config/ConfigManger.h"
#include "game/config/LevelDataConfig.h"
#include "game/core/MessageCenter.h"
#include "game/core/MessageID.h"
#include "game/flow/FlowTypes.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelControl_Nor.h"
#include "game/flow/LevelManager.h"
#include "game/screens/LevelItem.h"
#include "game/screens/LevelUI.h"
#include "game/screens/MenuUI.h"
#include "game/screens/ScreenNavigation.h"
#include "game/screens/ScreenTypes.h"
#include "game/ui/widgets/UIDynamicItem.h"
#include "tests/support/GameUITestKit.h"
#include "tests/support/UnitsLevel.h"

namespace GameUITest {
namespace {

using Assets::Config::LevelData;
using Assets::Config::LevelDataConfig;
using GameLogic::ELevelIconState;

class LevelUITest : public GameUITestBase {
protected:
    void SetUp() override {
        GameUITestBase::SetUp();
        GameLogic::RegisterFlowTypes();
        GameLogic::RegisterScreenTypes();
        Engine::Resources::SetRoot(GOBBLE_SOURCE_ASSETS);
        ConfigManger& config = ConfigManger::Instance();
        config.Initialize();
        auto table = std::make_unique<LevelDataConfig>();
        for (uint32_t id = 1; id <= 8; ++id) {
            auto row = std::make_unique<LevelData>();
            row->ID = id;
            row->SceneName = "Level" + std::to_string(id);
            table->AddData(std::move(row));
        }
        table->DeserializeDataMember();
        config.LevelData = std::move(table);
        // 1 to 4 were won, so 5 is the highest unlocked; level 3 was chosen to be played again.
        Engine::Settings::SetString("PassLv_Nor", "1,2,3,4,");
        // Their best wins earned 3, 1 and 2 stars; level 4 was won before stars were kept.
        Engine::Settings::SetString("LvStars_Nor", "1:3,2:1,3:2,");
        lm = main->AddComponent<LevelManager>();
        lm->LevelCtrl_Nor = std::make_unique<GameLogic::LevelControl_Nor>(
            lm, "CurLv_Nor", "PassLv_Nor", config.LevelData.get(), "LvStars_Nor", "LvBest_Nor");
        lm->LevelCtrl_Nor->Initialize();
        lm->LevelCtrl_Nor->SetCurLevel(3);
        GameManager::Instance().Initialize();
        ui.Initialize();
        Frame();
    }
    void TearDown() override {
        Extend::Event::MessageCenter::Clear();
        GameManagerTestAccess::Set(false, false, false);
        GameUITestBase::TearDown();
        ConfigManger::Instance().Initialize();  // the shipped table again for later tests
    }

    LevelUI* ShowList() {
        ui.ShowGameUI(LevelUI::NAME);
        Frame();
        return dynamic_cast<LevelUI*>(ui.GetOpenedUI(LevelUI::NAME));
    }
    // The list item showing level `id`, or nullptr.
    static LevelItem* ItemOf(LevelUI& view, uint32_t id) {
        for (const auto& h : view.UIDynamic_Content->useList()) {
            UIDynamicItem* item = h.Get();
            LevelItem* level = item ? item->GetComponent<LevelItem>() : nullptr;
            if (level && level->CurData && level->CurData->ID == id) return level;
        }
        return nullptr;
    }

    UIManager& ui = UIManager::Instance();
    LevelManager* lm = nullptr;
};

TEST_F(LevelUITest, CurrentLevelThreeWithFiveUnlocked) {
    LevelUI* view = ShowList();
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->LevelList.size(), 8u);
    const std::string& lock = ConfigManger::Instance().GetSpritePath(1);
    const std::string& passed = ConfigManger::Instance().GetSpritePath(2);
    const std::string& current = ConfigManger::Instance().GetSpritePath(3);
    const struct {
        uint32_t Id;
        ELevelIconState State;
        bool Clickable;
        const std::string& Sprite;
        int Stars;  // -1: no row of stars (not passed)
    } cases[] = {
        {1, ELevelIconState::Passed, true, passed, 3},   {2, ELevelIconState::Passed, true, passed, 1},
        {3, ELevelIconState::Current, true, current, 2}, {4, ELevelIconState::Passed, true, passed, 0},
        {5, ELevelIconState::Passed, true, passed, -1},  {6, ELevelIconState::Lock, false, lock, -1},
        {7, ELevelIconState::Lock, false, lock, -1},     {8, ELevelIconState::Lock, false, lock, -1},
    };
    for (const auto& c : cases) {
        LevelItem* item = ItemOf(*view, c.Id);
        ASSERT_NE(item, nullptr) << c.Id;
        EXPECT_EQ(item->IconState(), c.State) << c.Id;
        EXPECT_EQ(item->Btn_Icon->Interactable(), c.Clickable) << c.Id;
        EXPECT_EQ(item->Txt_LvID->GetText(), std::to_string(c.Id));
        ASSERT_NE(item->Img_Icon->GetSprite(), nullptr) << c.Id;
        EXPECT_EQ(item->Img_Icon->GetSprite()->ResourcePath(), c.Sprite) << c.Id;
        EXPECT_EQ(item->ShownStars(), c.Stars) << c.Id;
        ASSERT_NE(item->Tran_Stars.Get(), nullptr);
        EXPECT_EQ(item->Tran_Stars->GetSceneObject().ActiveSelf(), c.Stars >= 0) << c.Id;
        int filled = 0;
        for (const auto& fill : item->Fills)
            filled += fill.Get() && fill->GetSceneObject().ActiveSelf() ? 1 : 0;
        EXPECT_EQ(filled, std::max(c.Stars, 0)) << c.Id;
    }

    // A locked entry sends nothing when pressed; the list stays.
    ItemOf(*view, 6)->Btn_Icon->Press();
    EXPECT_TRUE(ui.IsTheUIShowing(LevelUI::NAME));
    EXPECT_EQ(lm->LevelCtrl_Nor->CurLvID(), 3u);
}

TEST_F(LevelUITest, ChoosingAnUnlockedLevelMakesItCurrentAndClosesTheListAndTheMenu) {
    GameManagerTestAccess::Set(true, true, false);  // waiting behind the menu
    ui.ShowGameUI(MenuUI::NAME);
    auto* menu = dynamic_cast<MenuUI*>(ui.GetOpenedUI(MenuUI::NAME));
    ASSERT_NE(menu, nullptr);
    menu->Btn_Level->Press();
    Frame();
    auto* view = dynamic_cast<LevelUI*>(ui.GetOpenedUI(LevelUI::NAME));
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(ui.IsTheUIShowing(LevelUI::NAME));

    Engine::LogCapture log;  // the test world has no level scenes to load
    ItemOf(*view, 2)->Btn_Icon->Press();
    EXPECT_FALSE(ui.IsTheUIShowing(LevelUI::NAME));
    EXPECT_FALSE(ui.IsTheUIShowing(MenuUI::NAME));
    EXPECT_EQ(lm->LevelCtrl_Nor->CurLvID(), 2u);
    EXPECT_TRUE(GameManager::Instance().IsAutoStartLevel());
}

TEST_F(LevelUITest, ChoiceWhileTheListIsClosedDoesNothing) {
    LevelUI* view = ShowList();
    ASSERT_NE(view, nullptr);
    view->Btn_Back->Press();
    EXPECT_FALSE(ui.IsTheUIShowing(LevelUI::NAME));
    GameManagerTestAccess::Set(true, true, false);
    ui.ShowGameUI(MenuUI::NAME);

    Extend::Event::MessageCenter::SendMessage<uint32_t>(Extend::Event::MessageID::UI_LEVEL_CHOOSE_LV, 2);
    EXPECT_EQ(lm->LevelCtrl_Nor->CurLvID(), 3u);
    EXPECT_TRUE(ui.IsTheUIShowing(MenuUI::NAME));
    EXPECT_FALSE(GameManager::Instance().IsAutoStartLevel());
    EXPECT_FALSE(ui.IsTheUIShowing(LevelUI::NAME));

    // Shown again, it lists the progress as it is now.
    lm->LevelCtrl_Nor->SetCurLevel(5);
    view = ShowList();
    EXPECT_EQ(ItemOf(*view, 5)->IconState(), ELevelIconState::Current);
    EXPECT_EQ(ItemOf(*view, 3)->IconState(), ELevelIconState::Passed);
}

// Keys only: from the menu's "Levels", the list opens on the current level; the arrows pass over
// the locked entries; back closes the list and the focus is on "Levels" again; a pad press on an
// entry plays it.
TEST_F(LevelUITest, KeysOpenTheListOnTheCurrentLevelPassOverLockedOnesAndBackComesHome) {
    ScreenNavigation::Install();
    Engine::FocusNavigator& nav = Engine::FocusNavigator::Current();
    auto press = [](Engine::EKey key) {
        Engine::Input::QueueKey(key, true);
        Frame();
        Engine::Input::QueueKey(key, false);
        Frame();
    };
    GameManagerTestAccess::Set(true, true, false);  // waiting behind the menu
    ui.ShowGameUI(MenuUI::NAME);
    auto* menu = dynamic_cast<MenuUI*>(ui.GetOpenedUI(MenuUI::NAME));
    ASSERT_NE(menu, nullptr);
    Frame();
    nav.Select(menu->Btn_Level.Get());
    press(Engine::EKey::Return);
    RunFor(0.1f);
    auto* view = dynamic_cast<LevelUI*>(ui.GetOpenedUI(LevelUI::NAME));
    ASSERT_TRUE(view && ui.IsTheUIShowing(LevelUI::NAME));
    ASSERT_NE(ItemOf(*view, 3), nullptr);
    EXPECT_EQ(nav.Focused(), ItemOf(*view, 3)->Btn_Icon.Get());

    press(Engine::EKey::Right);  // the ring shows since Return was used
    EXPECT_EQ(nav.Focused(), ItemOf(*view, 4)->Btn_Icon.Get());
    press(Engine::EKey::PadRight);
    EXPECT_EQ(nav.Focused(), ItemOf(*view, 5)->Btn_Icon.Get());
    press(Engine::EKey::Right);  // 6 to 8 are locked
    press(Engine::EKey::Down);
    for (uint32_t locked = 6; locked <= 8; ++locked)
        EXPECT_NE(nav.Focused(), ItemOf(*view, locked)->Btn_Icon.Get()) << locked;

    press(Engine::EKey::Escape);
    EXPECT_FALSE(ui.IsTheUIShowing(LevelUI::NAME));
    EXPECT_TRUE(ui.IsTheUIShowing(MenuUI::NAME));
    EXPECT_EQ(nav.Focused(), menu->Btn_Level.Get());

    RunFor(0.6f);  // the button's click cool-down
    press(Engine::EKey::PadSouth);
    RunFor(0.1f);
    ASSERT_TRUE(ui.IsTheUIShowing(LevelUI::NAME));
    EXPECT_EQ(nav.Focused(), ItemOf(*view, 3)->Btn_Icon.Get());  // afresh, on the current level
    press(Engine::EKey::Left);
    Engine::LogCapture log;  // the test world has no level scenes to load
    press(Engine::EKey::PadSouth);
    EXPECT_FALSE(ui.IsTheUIShowing(LevelUI::NAME));
    EXPECT_EQ(lm->LevelCtrl_Nor->CurLvID(), 2u);
    EXPECT_TRUE(GameManager::Instance().IsAutoStartLevel());
}

}  // namespace
}  // namespace GameUITest
