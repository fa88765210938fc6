#pragma once
// The main menu, shown over the loaded current level: start plays it ("Play level 3", text
// PlayTextID formatted with the level's number), the level button opens the level list. While the
// menu shows, the player's fish is hidden: the camera centres on it, which would leave it as a
// stray sprite between the logo and the start button.

#include <cstdint>
#include <string>
#include <string_view>

#include "game/screens/MenuUIBase.h"

class MenuUI : public MenuUIBase {
public:
    static constexpr std::string_view NAME = "MenuUI";
    static constexpr int32_t PlayTextID = 3;          // "Play level {0}"
    static constexpr int32_t StarsTextID = 60;        // "{0} / {1}" beside a star: earned of all
    static constexpr int32_t EndlessBestTextID = 82;  // "Best: {0}"
    static constexpr float EndlessButtonsX = 240.0f;  // the level and endless buttons side by side

    void OnInitialize(Engine::Transform& uiRoot) override;
    void OnShow(UIArgs args) override;
    void OnClose() override;
    Engine::Selectable* FocusStart() const override { return Btn_StartGame.Get(); }
    void OnLanguageChange() override;

private:
    void BindingBtnEvent();
    void OnStartGameClick();
    void OnLevelClick();
    void OnEndlessClick();
    void ShowPlayLabel();
    void ShowStarTotal();
    // The endless button, with the best score beneath it, beside the level button once endless is
    // open. The first-steps hint along the bottom, where the best score goes, is put away then: a
    // player who has won level 10 knows how to swim.
    void ShowEndless();
    void ShowEndlessBest();
    static void ShowPlayerFish(bool shown);

    std::string _playFmt;
    std::string _starsFmt;
};
