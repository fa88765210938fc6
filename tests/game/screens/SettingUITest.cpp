// The settings panel: the gear and Esc open and close the options, each switch is stored at once
// and shown with its off look, the options pause a level being played, and "Menu" leaves it.

#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/platform/Settings.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/audio/AndroidSoundTool.h"
#include "game/audio/SoundManager.h"
#include "game/audio/VibratorTool.h"
#include "game/config/ConfigManger.h"
#include "game/flow/FlowTypes.h"
#include "game/flow/GameManager.h"
#include "game/input/JoystickManager.h"
#include "game/input/KeyBindings.h"
#include "game/localization/LanguageSetting.h"
#include "game/screens/ControlsUI.h"
#include "game/screens/MenuUI.h"
#include "game/screens/ScreenNavigation.h"
#include "game/screens/ScreenTypes.h"
#include "game/screens/SettingUI.h"
#include "game/ui/AccessibilityOptions.h"
#include "tests/support/GameUITestKit.h"
#include "tests/support/UnitsLevel.h"

namespace GameUITest {
namespace {

class SettingUITest : public GameUITestBase {
protected:
    void SetUp() override {
        GameUITestBase::SetUp();
        GameLogic::RegisterFlowTypes();
        GameLogic::RegisterScreenTypes();
        ScreenNavigation::Install();  // Esc is the views' "back"
        Engine::Resources::SetRoot(GOBBLE_SOURCE_ASSETS);
        ConfigManger::Instance().Initialize();
        main->AddComponent<AndroidSoundTool>();
        sound = main->AddComponent<SoundManager>();
        sound->Initialize();
        vibrator = main->AddComponent<VibratorTool>();
        JoystickManager::Instance().Initialize();
        GameManager::Instance().Initialize();
        ui.Initialize();
        Frame();
    }
    void TearDown() override {
        GameManager::Instance().SetPause(GameManager::EPauseReason::Options, false);
        GameManagerTestAccess::Set(false, false, false);
        GameUITestBase::TearDown();
    }

    SettingUI* ShowPanel() {
        ui.ShowGameUI(SettingUI::NAME);
        Frame();
        return dynamic_cast<SettingUI*>(ui.GetOpenedUI(SettingUI::NAME));
    }
    static bool OffLookShown(const Engine::Toggle& toggle) { return toggle.TargetGraphic->Enabled(); }
    static void PressKey(Engine::EKey key) {
        Engine::Input::QueueKey(key, true);
        Frame();
        Engine::Input::QueueKey(key, false);
        Frame();
    }

    UIManager& ui = UIManager::Instance();
    SoundManager* sound = nullptr;
    VibratorTool* vibrator = nullptr;
};

TEST_F(SettingUITest, OptionsStartHiddenAndTheGearOrEscOpensAndClosesThem) {
    SettingUI* panel = ShowPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->IsOptionOpen());
    panel->Btn_Gear->Press();
    EXPECT_TRUE(panel->IsOptionOpen());
    RunFor(0.6f);  // the gear's click cool-down
    panel->Btn_Gear->Press();
    EXPECT_FALSE(panel->IsOptionOpen());

    PressKey(Engine::EKey::Escape);
    EXPECT_TRUE(panel->IsOptionOpen());
    panel->Btn_Close->Press();
    EXPECT_FALSE(panel->IsOptionOpen());

    // Out of a level there is nothing to pause and no level to leave.
    PressKey(Engine::EKey::Escape);
    EXPECT_FALSE(GameManager::Instance().IsPausedBy(GameManager::EPauseReason::Options));
    EXPECT_FALSE(panel->Btn_Menu->GetSceneObject().ActiveSelf());

    // Over the level list, back closes the list first; then the options open, over a view shown
    // after the panel on the same canvas: they come to the front.
    panel->CloseOptions();
    ui.ShowGameUI("LevelUI");
    PressKey(Engine::EKey::Escape);
    EXPECT_FALSE(ui.IsTheUIShowing("LevelUI"));
    EXPECT_FALSE(panel->IsOptionOpen());
    ui.ShowGameUI("LevelUI");
    panel->OpenOptions();
    EXPECT_TRUE(panel->IsOptionOpen());
    EXPECT_EQ(ui.GetViewObject(SettingUI::NAME)->GetTransform().SiblingIndex() + 1,
              ui.TopCanvas()->Children().size());
    PressKey(Engine::EKey::Escape);

    // Hidden with the panel: shown again, the options are closed.
    ui.CloseGameUI(SettingUI::NAME);
    panel = ShowPanel();
    EXPECT_FALSE(panel->IsOptionOpen());
}

// Keys only: back opens the options on their first switch; the corner button opens the controls
// panel, which lists the keys; back closes it with the focus where it was, then shuts the options.
TEST_F(SettingUITest, BackOpensTheOptionsAndTheControlsPanelClosesBackToThem) {
    SettingUI* panel = ShowPanel();
    ASSERT_NE(panel, nullptr);
    Engine::FocusNavigator& nav = Engine::FocusNavigator::Current();
    PressKey(Engine::EKey::PadEast);
    ASSERT_TRUE(panel->IsOptionOpen());
    EXPECT_EQ(nav.Focused(), panel->Tog_Music.Get());
    EXPECT_FALSE(panel->Btn_Shade->Navigable);

    nav.Select(panel->Btn_Controls.Get());
    PressKey(Engine::EKey::Return);
    ASSERT_TRUE(ui.IsTheUIShowing(ControlsUI::NAME));
    auto* controls = dynamic_cast<ControlsUI*>(ui.GetOpenedUI(ControlsUI::NAME));
    ASSERT_NE(controls, nullptr);
    Frame();
    EXPECT_EQ(nav.Focused(), controls->Btn_Close.Get());
    EXPECT_NE(controls->Txt_Keys->GetText().find("Esc"), std::string::npos);

    PressKey(Engine::EKey::Escape);
    EXPECT_FALSE(ui.IsTheUIShowing(ControlsUI::NAME));
    EXPECT_TRUE(panel->IsOptionOpen());
    EXPECT_EQ(nav.Focused(), panel->Btn_Controls.Get());
    PressKey(Engine::EKey::Escape);
    EXPECT_FALSE(panel->IsOptionOpen());
}

// A row of the controls panel waits for a key: the keys are the panel's meanwhile (no navigation,
// back only stops the waiting); a key another action has is refused with a line saying which, a
// free one is taken and shown, and "Reset keys" brings the defaults back.
TEST_F(SettingUITest, ControlsRowsTakeTheNextKeyAndRefuseConflictsWithALine) {
    KeyBindings::Instance().Initialize();
    SettingUI* panel = ShowPanel();
    ASSERT_NE(panel, nullptr);
    panel->OpenOptions();
    ui.ShowGameUI(ControlsUI::NAME);
    Frame();
    auto* controls = dynamic_cast<ControlsUI*>(ui.GetOpenedUI(ControlsUI::NAME));
    ASSERT_NE(controls, nullptr);
    const size_t up = static_cast<size_t>(EKeyAction::SwimUp);
    EXPECT_EQ(controls->Txt_BindKeys[up]->GetText(), "W");

    Engine::FocusNavigator& nav = Engine::FocusNavigator::Current();
    nav.Select(controls->Btn_Binds[up].Get());
    PressKey(Engine::EKey::Return);  // the row is chosen with the keys, as with the pointer
    ASSERT_TRUE(controls->IsWaiting());
    EXPECT_EQ(controls->Txt_Status->GetText(), "Press a key for Swim up (Esc cancels)");
    PressKey(Engine::EKey::S);
    EXPECT_FALSE(controls->IsWaiting());
    EXPECT_EQ(controls->Txt_Status->GetText(), "S is already Swim down");
    EXPECT_EQ(controls->Txt_BindKeys[up]->GetText(), "W");
    EXPECT_EQ(nav.Focused(), controls->Btn_Binds[up].Get());

    controls->StartWaiting(EKeyAction::SwimUp);
    PressKey(Engine::EKey::Down);  // the arrows neither move the focus nor can be chosen
    EXPECT_EQ(nav.Focused(), controls->Btn_Binds[up].Get());
    EXPECT_EQ(controls->Txt_Status->GetText(),
              "Down is kept for swimming and choosing buttons; choose another key");

    controls->StartWaiting(EKeyAction::SwimUp);
    PressKey(Engine::EKey::Escape);  // stops waiting, the panel stays
    EXPECT_FALSE(controls->IsWaiting());
    EXPECT_TRUE(ui.IsTheUIShowing(ControlsUI::NAME));
    EXPECT_EQ(controls->Txt_Status->GetText(), "");

    controls->StartWaiting(EKeyAction::SwimUp);
    PressKey(Engine::EKey::I);
    EXPECT_EQ(controls->Txt_Status->GetText(), "Swim up is now I");
    EXPECT_EQ(controls->Txt_BindKeys[up]->GetText(), "I");
    EXPECT_EQ(Engine::Settings::GetString("key_bind_SwimUp"), "I");

    controls->Btn_Reset->Press();
    EXPECT_EQ(controls->Txt_BindKeys[up]->GetText(), "W");
    EXPECT_EQ(controls->Txt_Status->GetText(), "Every key is back to its default");
    EXPECT_FALSE(Engine::Settings::HasKey("key_bind_SwimUp"));
}

// During a level the pause key opens and shuts the options; a changed pause key does, the old one
// no longer; while the controls panel waits for a key the pause key is only a key.
TEST_F(SettingUITest, ThePauseKeyOpensAndShutsTheOptionsDuringALevel) {
    KeyBindings& keys = KeyBindings::Instance();
    keys.Initialize();
    GameManagerTestAccess::Set(true, true, true);
    SettingUI* panel = ShowPanel();
    ASSERT_NE(panel, nullptr);
    PressKey(Engine::EKey::P);
    EXPECT_TRUE(panel->IsOptionOpen());
    PressKey(Engine::EKey::P);
    EXPECT_FALSE(panel->IsOptionOpen());
    ASSERT_EQ(keys.Rebind(EKeyAction::Pause, Engine::EKey::O).Result, KeyBindings::EResult::Bound);
    PressKey(Engine::EKey::P);
    EXPECT_FALSE(panel->IsOptionOpen());
    PressKey(Engine::EKey::O);
    EXPECT_TRUE(panel->IsOptionOpen());

    ui.ShowGameUI(ControlsUI::NAME);
    Frame();
    auto* controls = dynamic_cast<ControlsUI*>(ui.GetOpenedUI(ControlsUI::NAME));
    controls->StartWaiting(EKeyAction::Skill1);
    PressKey(Engine::EKey::O);
    EXPECT_TRUE(panel->IsOptionOpen());
    EXPECT_EQ(controls->Txt_Status->GetText(), "O is already Pause");
    keys.Reset();
}

TEST_F(SettingUITest, MusicOffIsStoredMutesAtOnceAndShowsOffWhenReopened) {
    SettingUI* panel = ShowPanel();
    ASSERT_NE(panel, nullptr);
    panel->OpenOptions();
    Engine::Toggle& music = *panel->Tog_Music;
    EXPECT_TRUE(music.IsOn());
    EXPECT_FALSE(OffLookShown(music));

    music.SetIsOn(false);
    EXPECT_EQ(Engine::Settings::GetInt(SoundManager::MusicStateKey, -1), 0);
    EXPECT_FALSE(sound->MusicOn);
    EXPECT_TRUE(sound->MusicSource()->Mute());
    EXPECT_TRUE(OffLookShown(music));

    ui.CloseGameUI(SettingUI::NAME);
    panel = ShowPanel();
    panel->OpenOptions();
    EXPECT_FALSE(panel->Tog_Music->IsOn());
    EXPECT_TRUE(OffLookShown(*panel->Tog_Music));
    // The other switches were not touched.
    EXPECT_TRUE(panel->Tog_Sound->IsOn());
    EXPECT_FALSE(OffLookShown(*panel->Tog_Sound));
}

TEST_F(SettingUITest, EachSwitchIsStoredUnderItsKey) {
    SettingUI* panel = ShowPanel();
    ASSERT_NE(panel, nullptr);
    panel->OpenOptions();
    const struct {
        Engine::Toggle* Toggle;
        std::string_view Key;
    } cases[] = {
        {panel->Tog_Sound.Get(), SoundManager::SoundStateKey},
        {panel->Tog_Music.Get(), SoundManager::MusicStateKey},
        {panel->Tog_Vibrate.Get(), VibratorTool::StateKey},
        {panel->Tog_Joystick.Get(), JoystickManager::StateKey},
    };
    for (const auto& c : cases) {
        ASSERT_NE(c.Toggle, nullptr) << c.Key;
        c.Toggle->SetIsOn(false);
        EXPECT_EQ(Engine::Settings::GetInt(c.Key, -1), 0) << c.Key;
        EXPECT_TRUE(OffLookShown(*c.Toggle)) << c.Key;
        c.Toggle->SetIsOn(true);
        EXPECT_EQ(Engine::Settings::GetInt(c.Key, -1), 1) << c.Key;
        EXPECT_FALSE(OffLookShown(*c.Toggle)) << c.Key;
    }
    EXPECT_FALSE(sound->SoundSource()->Mute());
    EXPECT_TRUE(vibrator->GetVibatorState());
    EXPECT_TRUE(JoystickManager::Instance().JoystickOn);
}

TEST_F(SettingUITest, OptionsOpenDuringALevelPauseItUntilTheyClose) {
    GameManagerTestAccess::Set(true, false, true);  // playing
    GameManager& game = GameManager::Instance();
    SettingUI* panel = ShowPanel();
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(game.IsPlaying());

    PressKey(Engine::EKey::Escape);
    EXPECT_TRUE(panel->IsOptionOpen());
    EXPECT_FALSE(game.IsPlaying());
    EXPECT_TRUE(panel->Btn_Menu->GetSceneObject().ActiveSelf());
    PressKey(Engine::EKey::Escape);
    EXPECT_TRUE(game.IsPlaying());

    // Closed by the flow (the level is won) while open: the pause ends with the panel.
    panel->OpenOptions();
    ASSERT_FALSE(game.IsPlaying());
    ui.CloseGameUI(SettingUI::NAME);
    EXPECT_TRUE(game.IsPlaying());
}

TEST_F(SettingUITest, MenuDuringALevelLeavesItForTheMenu) {
    GameManagerTestAccess::Set(true, false, true);
    GameManager& game = GameManager::Instance();
    SettingUI* panel = ShowPanel();
    ASSERT_NE(panel, nullptr);
    panel->OpenOptions();
    panel->Btn_Menu->Press();
    EXPECT_FALSE(panel->IsOptionOpen());
    EXPECT_FALSE(game.IsLvStart());
    EXPECT_FALSE(game.IsPausedBy(GameManager::EPauseReason::Options));
    EXPECT_TRUE(ui.IsTheUIShowing(MenuUI::NAME));
    EXPECT_TRUE(ui.IsTheUIShowing(SettingUI::NAME));
}

// Each row beside the switches steps through its values, stores the choice at once and shows it;
// the language row changes the whole panel's texts then and there.
TEST_F(SettingUITest, RowsStepThroughTheirValuesAndStoreThem) {
    SettingUI* panel = ShowPanel();
    ASSERT_NE(panel, nullptr);
    panel->OpenOptions();
    AccessibilityOptions& options = AccessibilityOptions::Instance();
    struct Step {
        Engine::Handle<UIButton>* Row;
        Engine::Handle<Engine::Text>* Value;
        std::string_view Key;
        int Stored;
        const char* Shown;
    };
    const Step steps[] = {
        {&panel->Btn_TextSize, &panel->Txt_TextSize, AccessibilityOptions::TextSizeKey, 125, "125%"},
        {&panel->Btn_TextSize, &panel->Txt_TextSize, AccessibilityOptions::TextSizeKey, 150, "150%"},
        {&panel->Btn_TextSize, &panel->Txt_TextSize, AccessibilityOptions::TextSizeKey, 100, "100%"},
        {&panel->Btn_DangerMarks, &panel->Txt_DangerMarks, AccessibilityOptions::DangerContrastKey, 1,
         "High contrast"},
        {&panel->Btn_BiteFlash, &panel->Txt_BiteFlash, AccessibilityOptions::BiteFlashKey, 0, "Off"},
        {&panel->Btn_Motion, &panel->Txt_Motion, AccessibilityOptions::ReduceMotionKey, 1, "On"},
        {&panel->Btn_Motion, &panel->Txt_Motion, AccessibilityOptions::ReduceMotionKey, 0, "Off"},
    };
    EXPECT_EQ(panel->Txt_TextSize->GetText(), "100%");
    for (const Step& step : steps) {
        (*step.Row)->Press();
        RunFor(0.6f);  // the row's click cool-down
        EXPECT_EQ(Engine::Settings::GetInt(step.Key, -1), step.Stored) << step.Key;
        EXPECT_EQ((*step.Value)->GetText(), step.Shown) << step.Key;
    }
    EXPECT_TRUE(options.HighContrastDanger());
    EXPECT_FALSE(options.BiteFlash());
    EXPECT_FALSE(options.ReduceMotion());
    EXPECT_FLOAT_EQ(Engine::Text::SizeScale(), 1.0f);

    const std::string music =
        panel->Tog_Music->GetTransform().Find("Label")->GetComponent<Engine::Text>()->GetText();
    panel->Btn_Language->Press();
    EXPECT_EQ(Engine::Settings::GetInt(LocalizationTool::LanguageSetting::Key, -1), 1);
    EXPECT_EQ(panel->Txt_Language->GetText(), "中文");
    EXPECT_EQ(panel->Txt_DangerMarks->GetText(), "高对比度");
    EXPECT_EQ(panel->Tog_Music->GetTransform().Find("Label")->GetComponent<Engine::Text>()->GetText(),
              "音乐");
    EXPECT_TRUE(panel->IsOptionOpen());
    RunFor(0.6f);
    panel->Btn_Language->Press();
    EXPECT_EQ(panel->Txt_Language->GetText(), "English");
    EXPECT_EQ(panel->Tog_Music->GetTransform().Find("Label")->GetComponent<Engine::Text>()->GetText(), music);
}

// Stored options that are none of their choices (a hand edit, a newer version's value) are put
// right where they are read, each with one line, and the game goes on with the default.
TEST_F(SettingUITest, StoredOptionsOutOfTheirChoicesArePutRightWithOneLine) {
    struct Case {
        std::string_view Key;
        int Bad;
        int Repaired;
    };
    const Case cases[] = {
        {AccessibilityOptions::TextSizeKey, 140, 100},
        {AccessibilityOptions::DangerContrastKey, 2, 0},
        {AccessibilityOptions::BiteFlashKey, -1, 1},
        {AccessibilityOptions::ReduceMotionKey, 7, 0},
    };
    for (const Case& c : cases) Engine::Settings::SetInt(c.Key, c.Bad);
    Engine::LogCapture log;
    AccessibilityOptions::Instance().Initialize();
    std::vector<std::string> expected;
    for (const Case& c : cases) {
        EXPECT_EQ(Engine::Settings::GetInt(c.Key, -100), c.Repaired) << c.Key;
        expected.push_back(std::string(c.Key) + " holds " + std::to_string(c.Bad) +
                           ", which is not one of its choices; using " + std::to_string(c.Repaired));
    }
    EXPECT_EQ(log.Errors(), expected);
    EXPECT_FLOAT_EQ(Engine::Text::SizeScale(), 1.0f);
    AccessibilityOptions::Instance().Initialize();  // read again: nothing left to put right
    EXPECT_EQ(log.Errors().size(), expected.size());
}

}  // namespace
}  // namespace GameUITest
