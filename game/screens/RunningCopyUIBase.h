#pragma once
// Widgets of the notice a second copy of the game shows.

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/ui/Text.h"
#include "game/ui/UIBase.h"
#include "game/ui/widgets/UIButton.h"

class RunningCopyUIBase : public UIBase {
public:
    Engine::Handle<Engine::Transform> Tran_UIRoot;
    Engine::Handle<Engine::Text> Txt_Title;    // "Panel/Title"
    Engine::Handle<Engine::Text> Txt_Message;  // "Panel/Message"
    Engine::Handle<UIButton> Btn_Switch;       // "Panel/Switch"
    Engine::Handle<Engine::Text> Txt_Switch;   // "Panel/Switch/Label"
    Engine::Handle<UIButton> Btn_Stay;         // "Panel/Stay"
    Engine::Handle<Engine::Text> Txt_Stay;     // "Panel/Stay/Label"

    EUICanvas GetUICanvas() const override { return EUICanvas::Top; }
    void OnInitialize(Engine::Transform& uiRoot) override;
    void CollectBindings(std::vector<std::span<const UIBinding>>& out) const override;
};
