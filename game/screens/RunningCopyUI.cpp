/*
 * Binds the notice's widgets by their template paths, fills their texts from the localization
 * table and wires the two buttons. The base's OnInitialize has to run first, because ShowTexts and
 * the click listeners work through the handles it binds. A failed hand-over only sets a flag and
 * writes the texts again, so one view serves both messages.
 */
#include "game/screens/RunningCopyUI.h"

#include "engine/core/Application.h"
#include "engine/platform/DataPaths.h"
#include "engine/platform/Instance.h"
#include "game/config/ConfigManger.h"
#include "game/core/MDebug.h"
#include "game/ui/UIManager.h"

namespace {
// The nodes RunningCopyUIBase finds in its template (--validate checks the same table).
const UIBinding kRunningCopyUIBaseBindings[] = {
    UIBind<&RunningCopyUIBase::Txt_Title>("Panel/Title"),
    UIBind<&RunningCopyUIBase::Txt_Message>("Panel/Message"),
    UIBind<&RunningCopyUIBase::Btn_Switch>("Panel/Switch"),
    UIBind<&RunningCopyUIBase::Txt_Switch>("Panel/Switch/Label"),
    UIBind<&RunningCopyUIBase::Btn_Stay>("Panel/Stay"),
    UIBind<&RunningCopyUIBase::Txt_Stay>("Panel/Stay/Label"),
};
}  // namespace

void RunningCopyUIBase::OnInitialize(Engine::Transform& uiRoot) {
    Tran_UIRoot = &uiRoot;
    BindWidgets(uiRoot, kRunningCopyUIBaseBindings);
}

void RunningCopyUIBase::CollectBindings(std::vector<std::span<const UIBinding>>& out) const {
    out.emplace_back(kRunningCopyUIBaseBindings);
}

void RunningCopyUI::OnInitialize(Engine::Transform& uiRoot) {
    RunningCopyUIBase::OnInitialize(uiRoot);
    ShowTexts();
    // Each handle is tested on its own, so one empty handle leaves the other button and the texts
    // working.
    if (UIButton* b = Btn_Switch.Get()) b->OnClick.AddListener([this] { OnSwitch(); });
    if (UIButton* b = Btn_Stay.Get()) b->OnClick.AddListener([this] { CloseSelf(); });
}

void RunningCopyUI::ShowTexts() {
    const ConfigManger& config = ConfigManger::Instance();
    if (Engine::Text* t = Txt_Title.Get()) t->SetText(config.GetTextContent(TitleTextID));
    if (Engine::Text* t = Txt_Message.Get())
        t->SetText(config.GetTextContent(_noAnswer ? NoAnswerTextID : MessageTextID));
    if (Engine::Text* t = Txt_Switch.Get()) t->SetText(config.GetTextContent(SwitchTextID));
    if (Engine::Text* t = Txt_Stay.Get()) t->SetText(config.GetTextContent(StayTextID));
}

bool RunningCopyUI::OnBack() {
    CloseSelf();
    return true;
}

void RunningCopyUI::OnSwitch() {
    // Quit depends on a true answer; on false this copy keeps running with its notice open.
    if (Engine::InstanceChannel::AskToRaise(Engine::DataPaths::DataDir())) {
        GameLogic::MDebug::Log("RunningCopyUI: the other copy comes to the front; this one quits");
        Engine::Application::Quit();
        return;
    }
    // The flag stays set for the life of the view, so a later language change, which also runs
    // ShowTexts, keeps the no-answer message.
    _noAnswer = true;
    ShowTexts();
}

void RunningCopyUI::CloseSelf() { UIManager::Instance().CloseGameUI(NAME); }
