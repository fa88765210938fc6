#pragma once
// The settings panel: a gear button in the top-right corner opens and closes the options (Esc does
// the same), which switch vibration, sound, music and the on-screen joystick. Each switch is
// stored the moment it changes; a switch that is off shows its off look. While the options are
// open during a level the level pauses, and it goes on when they close; there the options also
// offer "Menu", which leaves the level for the menu, and beside it "Restart", which plays the same
// level again from its beginning. Esc (and the pad's east button) reach the panel
// through the views' "back" (screens/ScreenNavigation): it opens the options when the view on top
// does nothing with it, and shuts them when they are open. During a level the player's pause key
// (KeyBindings, P unless changed) opens and shuts them too. A button in the panel's corner opens the
// controls panel (ControlsUI), the game's keys.
//
// Beside the switches a column of rows, each stepping through its values when pressed: the
// language (English, 中文: the texts of every open view change at once), the text size (100%,
// 125%, 150%), the danger marks (standard, high contrast), the bite flash (on; off shows a brief
// pulse at the screen's edge instead) and reduced motion (AccessibilityOptions). Each is stored the
// moment it changes.

#include <string_view>

#include "game/screens/SettingUIBase.h"

class SettingUI : public SettingUIBase {
public:
    static constexpr std::string_view NAME = "SettingUI";
    // How much of the panel's height the menu entry's row takes.
    static constexpr float MenuRowHeight = 190.0f;
    static constexpr std::string_view ControlsUIName = "ControlsUI";
    // The rows' values.
    static constexpr int32_t OnTextID = 306;
    static constexpr int32_t OffTextID = 307;
    static constexpr int32_t StandardTextID = 308;
    static constexpr int32_t HighContrastTextID = 309;
    static constexpr int32_t EnglishTextID = 310;
    static constexpr int32_t ChineseTextID = 311;
    static constexpr int32_t PercentTextID = 312;  // "{0}%"

    void OnInitialize(Engine::Transform& uiRoot) override;
    void OnShow(UIArgs args) override;
    void OnClose() override;
    void OnDestory() override;
    // Navigation covers the options while they are open; the corner gear alone takes no focus
    // (Esc opens the options). Back shuts them.
    Engine::SceneObject* FocusScope(Engine::SceneObject& view) const override;
    bool OnBack() override;
    // The rows' values are words too.
    void OnLanguageChange() override { ShowRows(); }
    // The first switch.
    Engine::Selectable* FocusStart() const override { return Tog_Music.Get(); }

    bool IsOptionOpen() const;
    void OpenOptions();
    void CloseOptions();
    void SwitchOptions();

private:
    void BindingBtnEvent();
    void InitUI();
    void OnVibrateChange(bool value);
    void OnSoundChange(bool value);
    void OnMusicChange(bool value);
    void OnJoystickChange(bool value);
    void CheckPauseKey();
    void ShowRows();
    void OnLanguageClick();
    void OnTextSizeClick();
    void OnDangerMarksClick();
    void OnBiteFlashClick();
    void OnMotionClick();
    // The window or, in a browser, the page fills the screen (F11 does the same).
    void OnFullscreenChange(bool value);
    void OnMenuClick();
    void OnRestartClick();
    void FitPanel(bool withMenu);

    float _panelHeight = 0.0f;  // as designed, with the menu row
    float _panelTop = 0.0f;
};
