#include "game/screens/ControlsUI.h"

#include "game/config/ConfigManger.h"
#include "game/ui/UIManager.h"

void ControlsUIBase::OnInitialize(Engine::Transform& uiRoot) {
    Tran_UIRoot = &uiRoot;
    Txt_Title = FindWidget<Engine::Text>(uiRoot, "Panel/Title");
    Txt_Keys = FindWidget<Engine::Text>(uiRoot, "Panel/Keys");
    Btn_Close = FindWidget<UIButton>(uiRoot, "Panel/Close");
    Btn_Shade = FindWidget<UIButton>(uiRoot, "Shade");
}

void ControlsUI::OnInitialize(Engine::Transform& uiRoot) {
    ControlsUIBase::OnInitialize(uiRoot);
    ShowTexts();
    if (UIButton* b = Btn_Close.Get()) b->OnClick.AddListener([this] { CloseSelf(); });
    if (UIButton* b = Btn_Shade.Get()) {
        b->OnClick.AddListener([this] { CloseSelf(); });
        b->Navigable = false;
    }
}

void ControlsUI::ShowTexts() {
    const ConfigManger& config = ConfigManger::Instance();
    if (Engine::Text* title = Txt_Title.Get()) title->SetText(config.GetTextContent(TitleTextID));
    if (Engine::Text* keys = Txt_Keys.Get()) keys->SetText(config.GetTextContent(KeysTextID));
}

bool ControlsUI::OnBack() {
    CloseSelf();
    return true;
}

void ControlsUI::CloseSelf() { UIManager::Instance().CloseGameUI(NAME); }
