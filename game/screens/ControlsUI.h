#pragma once
// The controls panel, opened from the options: the keys of play, each a row the player can give
// another key (KeyBindings), and the keys and gamepad buttons no one changes, in the player's
// language. "Close", the shade round the panel and back close it.
//
// Choosing a row waits for a key: the next key pressed becomes that action's, unless another
// action has it or it does one thing always (the arrows, Esc, Enter, F11, the pad's buttons); then
// the line under the rows says so and nothing changes. Esc stops waiting. "Reset keys" brings every
// default back. While it waits, the keys are the panel's: navigation, back and the pause key rest.

#include <cstdint>
#include <string>
#include <string_view>

#include "game/screens/ControlsUIBase.h"

class ControlsUI : public ControlsUIBase {
public:
    static constexpr std::string_view NAME = "ControlsUI";
    static constexpr int TitleTextID = 31;
    static constexpr int KeysTextID = 32;
    static constexpr int FirstActionTextID = 401;  // "Swim up", then the other actions in order
    static constexpr int ResetTextID = 408;
    static constexpr int WaitTextID = 409;      // "Press a key for {0} (Esc cancels)"
    static constexpr int TakenTextID = 410;     // "{0} is already {1}"
    static constexpr int ReservedTextID = 411;  // "{0} is kept for {1}; choose another key"
    static constexpr int KeptForArrowsTextID = 412;
    static constexpr int KeptForBackTextID = 413;
    static constexpr int KeptForPressTextID = 414;
    static constexpr int KeptForFullScreenTextID = 415;
    static constexpr int ResetDoneTextID = 416;
    static constexpr int BoundTextID = 417;  // "{0} is now {1}"
    static constexpr int KeptForPadTextID = 418;

    void OnInitialize(Engine::Transform& uiRoot) override;
    void OnShow(UIArgs args) override;
    void OnClose() override;
    void OnDestory() override;
    Engine::Selectable* FocusStart() const override { return Btn_Close.Get(); }
    bool OnBack() override;
    void OnLanguageChange() override { ShowTexts(); }

    // Waits for the key of `action`, as a click on its row does.
    void StartWaiting(EKeyAction action);
    // The key pressed while waiting (the frame loop hands it over; tests may too).
    void OnKeyPressed(Engine::EKey key);
    bool IsWaiting() const { return _waiting != EKeyAction::Count; }

private:
    void CloseSelf();
    void ShowTexts();
    void ShowKeys();
    void StopWaiting();
    void CheckKeys();
    void OnResetClick();
    void SetStatus(int32_t id, std::string_view first = {}, std::string_view second = {});
    const std::string& ActionName(EKeyAction action) const;

    EKeyAction _waiting = EKeyAction::Count;
    uint64_t _waitFrame = 0;  // keys of the frame the waiting began are the ones that began it
    int32_t _statusId = 0;
    std::string _statusFirst, _statusSecond;
};
