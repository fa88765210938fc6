// The shipped view templates with their view classes: each loads and finds its widgets, the
// loading screen closes itself, the menu's start button closes the menu, the win title names the
// level just won.

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/ui/Text.h"
#include "game/config/ConfigManger.h"
#include "game/config/LevelData.h"
#include "game/core/MessageCenter.h"
#include "game/core/MessageID.h"
#include "game/flow/GameManager.h"
#include "game/input/JoystickUI.h"
#include "game/screens/GameWinUI.h"
#include "game/screens/LoadingUI.h"
#include "game/screens/MenuUI.h"
#include "game/screens/ScreenTypes.h"
#include "game/ui/widgets/UIText.h"
#include "tests/support/GameUITestKit.h"
#include "tests/support/UnitsLevel.h"

namespace GameUITest {
namespace {

// Each case shows a view by name through the shared UIManager, steps frames or drives the view by
// button presses and messages, then checks what the view or GameManager reports. Where the outcome
// depends on the level's state, GameManagerTestAccess sets that state before the view is shown.
// UIManager and GameManager are single instances that outlive a case, so what a case leaves in
// them has to be undone in TearDown.
class ScreenTest : public GameUITestBase {
protected:
    void SetUp() override {
        GameUITestBase::SetUp();
        GameLogic::RegisterScreenTypes();
        Engine::Resources::SetRoot(GOBBLE_SOURCE_ASSETS);
        ConfigManger::Instance().Initialize();
        ui.Initialize();
        Frame();
    }
    void TearDown() override {
        // The win case points this at a local variable that is gone by the time TearDown runs, so
        // it is reset before the base teardown and the next case can reach it.
        GameManager::Instance().SettlementLevelData = nullptr;
        GameUITestBase::TearDown();
    }
    UIManager& ui = UIManager::Instance();
};

TEST_F(ScreenTest, EveryShippedViewLoadsOnItsCanvasAndFindsItsWidgets) {
    const struct {
        std::string_view Name;
        EUICanvas Canvas;
    } cases[] = {
        {MenuUI::NAME, EUICanvas::Bottom},
        {LoadingUI::NAME, EUICanvas::Top},
        {GameWinUI::NAME, EUICanvas::Middle},
        {JoystickUI::NAME, EUICanvas::Bottom},
    };
    for (const auto& c : cases) {
        // A fresh capture for each view, made before the view is shown, so that errors logged
        // while loading count and are charged to the right name.
        Engine::LogCapture log;
        ui.ShowGameUI(c.Name);
        Frame();
        EXPECT_EQ(log.Errors(), std::vector<std::string>{}) << c.Name;
        Engine::SceneObject* view = ui.GetViewObject(c.Name);
        ASSERT_NE(view, nullptr) << c.Name;
        EXPECT_EQ(view->GetTransform().Parent(), ui.CanvasRoot(c.Canvas)) << c.Name;
    }
}

TEST_F(ScreenTest, LoadingScreenClosesItself1point5SecondsAfterEachShow) {
    ui.ShowGameUI(LoadingUI::NAME);
    // The two runs bracket the limit: still open at 1.45 s, closed by 1.55 s.
    RunFor(1.45f);
    EXPECT_TRUE(ui.IsTheUIShowing(LoadingUI::NAME));
    RunFor(0.1f);
    EXPECT_FALSE(ui.IsTheUIShowing(LoadingUI::NAME));

    // Closed early by someone else and shown again, it gets its full time again.
    ui.ShowGameUI(LoadingUI::NAME);
    // A timer carried over from the first show would reach 1.5 s halfway through the second run of
    // 1.0 s. Still open there, and closed after 1.0 + 0.55 = 1.55 s, proves that the count
    // restarts.
    RunFor(1.0f);
    ui.CloseGameUI(LoadingUI::NAME);
    ui.ShowGameUI(LoadingUI::NAME);
    RunFor(1.0f);
    EXPECT_TRUE(ui.IsTheUIShowing(LoadingUI::NAME));
    RunFor(0.55f);
    EXPECT_FALSE(ui.IsTheUIShowing(LoadingUI::NAME));
}

TEST_F(ScreenTest, StartButtonClosesTheMenu) {
    GameManagerTestAccess::Set(true, true, false);  // the level waits behind the menu
    ui.ShowGameUI(MenuUI::NAME);
    auto* menu = dynamic_cast<MenuUI*>(ui.GetOpenedUI(MenuUI::NAME));
    ASSERT_NE(menu, nullptr);
    ASSERT_NE(menu->Btn_StartGame.Get(), nullptr);
    menu->Btn_StartGame->Press();
    // No frame runs after the press, so the menu has to close and the level start within the click
    // itself.
    EXPECT_FALSE(ui.IsTheUIShowing(MenuUI::NAME));
    EXPECT_TRUE(GameManager::Instance().IsLvStart());
}

TEST_F(ScreenTest, StartButtonPressedWhileTheLevelLoadsKeepsTheMenu) {
    // Only the first flag differs from the case above, and it alone decides whether the press
    // starts the level.
    GameManagerTestAccess::Set(false, true, false);  // still loading
    ui.ShowGameUI(MenuUI::NAME);
    auto* menu = dynamic_cast<MenuUI*>(ui.GetOpenedUI(MenuUI::NAME));
    ASSERT_NE(menu, nullptr);
    menu->Btn_StartGame->Press();
    EXPECT_TRUE(ui.IsTheUIShowing(MenuUI::NAME));
    EXPECT_FALSE(GameManager::Instance().IsLvStart());
}

TEST_F(ScreenTest, WinTitleNamesTheLevelJustWon) {
    Assets::Config::LevelData won;
    won.ID = 3;
    // Set before the view is shown, because the title is read straight afterwards without a frame
    // in between.
    GameManager::Instance().SettlementLevelData = &won;
    ui.ShowGameUI(GameWinUI::NAME);
    auto* win = dynamic_cast<GameWinUI*>(ui.GetOpenedUI(GameWinUI::NAME));
    ASSERT_NE(win, nullptr);
    ASSERT_NE(win->Txt_Title.Get(), nullptr);
    EXPECT_EQ(win->Txt_Title->GetText(), "Level 3");
}

TEST_F(ScreenTest, LoadingTextIsGrayUntilTheLevelIsIn) {
    GameManagerTestAccess::Set(false, true, false);
    ui.ShowGameUI(LoadingUI::NAME);
    auto* loading = dynamic_cast<LoadingUI*>(ui.GetOpenedUI(LoadingUI::NAME));
    ASSERT_NE(loading, nullptr);
    UIText* text = loading->Utxt_UIText.Get();
    ASSERT_NE(text, nullptr);
    // Read while the text is still gray, as the colour expected back once the gray is lifted.
    const Engine::Color lit = text->colorNormal();
    EXPECT_TRUE(text->IsGray());
    // A progress of 0.5 becomes "50%" but does not lift the gray.
    Extend::Event::MessageCenter::SendMessage<float>(Extend::Event::MessageID::UI_LOAD_PROGRESS, 0.5f);
    Frame();
    EXPECT_EQ(text->GetText(), "Loading... 50%");
    EXPECT_TRUE(text->IsGray());
    EXPECT_EQ(text->GetColor(), text->colorGray);

    // No further progress message is sent: the changed flag alone takes the text from 50% to 100%
    // and restores its colour on the next frame.
    GameManagerTestAccess::Set(true, true, false);  // the level is set up
    Frame();
    EXPECT_EQ(text->GetText(), "Loading... 100%");
    EXPECT_FALSE(text->IsGray());
    EXPECT_EQ(text->GetColor(), lit);
}

}  // namespace
}  // namespace GameUITest
