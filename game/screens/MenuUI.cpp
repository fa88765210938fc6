#include "game/screens/MenuUI.h"

#include "game/flow/GameManager.h"
#include "game/ui/UIManager.h"

void MenuUIBase::OnInitialize(Engine::Transform& uiRoot) {
    Tran_UIRoot = &uiRoot;
    Btn_StartGame = FindWidget<UIButton>(uiRoot, "StartGame");
    Btn_Level = FindWidget<UIButton>(uiRoot, "Level");
}

void MenuUI::OnInitialize(Engine::Transform& uiRoot) {
    MenuUIBase::OnInitialize(uiRoot);
    BindingBtnEvent();
}

void MenuUI::BindingBtnEvent() {
    if (UIButton* b = Btn_StartGame.Get()) b->OnClick.AddListener([this] { OnStartGameClick(); });
    if (UIButton* b = Btn_Level.Get()) b->OnClick.AddListener([this] { OnLevelClick(); });
}

void MenuUI::OnStartGameClick() {
    // While the level still loads, starting would do nothing and the closed menu would leave the
    // player with neither menu nor play: the press waits for the level instead.
    if (!GameManager::Instance().IsLvInited()) return;
    UIManager::Instance().CloseGameUI(NAME);
    UIManager::Instance().CloseGameUI("SettingUI");
    GameManager::Instance().StartGame();
}

void MenuUI::OnLevelClick() { UIManager::Instance().ShowGameUI("LevelUI"); }
