#pragma once
// The level-won screen: the title names the level just completed; "Next" plays the next level at
// once, "Back" loads it behind the menu.

#include <string>
#include <string_view>

#include "game/screens/GameWinUIBase.h"

class GameWinUI : public GameWinUIBase {
public:
    static constexpr std::string_view NAME = "GameWinUI";
    static constexpr int TitleTextID = 1;

    void OnInitialize(Engine::Transform& uiRoot) override;
    void OnShow(UIArgs args) override;
    void DoShowAnimation() override;
    Engine::Selectable* FocusStart() const override { return Btn_Next.Get(); }

private:
    void BindingBtnEvent();
    void OnBackClick();
    void OnNextClick();

    std::string _titleFmt;
};
