#pragma once
// Widgets of the controls panel.

#include <array>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/ui/Text.h"
#include "game/input/KeyBindings.h"
#include "game/ui/UIBase.h"
#include "game/ui/widgets/UIButton.h"

class ControlsUIBase : public UIBase {
public:
    Engine::Handle<Engine::Transform> Tran_UIRoot;
    Engine::Handle<Engine::Text> Txt_Title;  // "Panel/Title"
    Engine::Handle<Engine::Text> Txt_Keys;   // "Panel/Keys": what no one can change
    Engine::Handle<UIButton> Btn_Close;      // "Panel/Close"
    Engine::Handle<UIButton> Btn_Shade;      // "Shade"
    // One row per action a player may give another key: "Panel/Bind_<action>", its key in "Value".
    std::array<Engine::Handle<UIButton>, KeyBindings::ActionCount> Btn_Binds;
    std::array<Engine::Handle<Engine::Text>, KeyBindings::ActionCount> Txt_BindKeys;
    Engine::Handle<UIButton> Btn_Reset;       // "Panel/Reset": every key back to its default
    Engine::Handle<Engine::Text> Txt_Status;  // "Panel/Status": what the last choice did

    EUICanvas GetUICanvas() const override { return EUICanvas::Top; }
    void OnInitialize(Engine::Transform& uiRoot) override;
    void CollectBindings(std::vector<std::span<const UIBinding>>& out) const override;
};
