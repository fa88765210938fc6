#pragma once
// The main menu, shown over the loaded current level: start plays it, the level button opens the
// level list.

#include <string_view>

#include "game/screens/MenuUIBase.h"

class MenuUI : public MenuUIBase {
public:
    static constexpr std::string_view NAME = "MenuUI";

    void OnInitialize(Engine::Transform& uiRoot) override;

private:
    void BindingBtnEvent();
    void OnStartGameClick();
    void OnLevelClick();
};
