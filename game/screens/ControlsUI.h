#pragma once
// The controls panel, opened from the options: the game's keys and gamepad buttons, in the
// player's language. "Close", the shade round the panel and back close it.

#include <string_view>

#include "game/screens/ControlsUIBase.h"

class ControlsUI : public ControlsUIBase {
public:
    static constexpr std::string_view NAME = "ControlsUI";
    static constexpr int TitleTextID = 31;
    static constexpr int KeysTextID = 32;

    void OnInitialize(Engine::Transform& uiRoot) override;
    Engine::Selectable* FocusStart() const override { return Btn_Close.Get(); }
    bool OnBack() override;
    void OnLanguageChange() override { ShowTexts(); }

private:
    void CloseSelf();
    void ShowTexts();
};
