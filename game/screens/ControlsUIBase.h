/*
 * Holds handles to the panel's widgets and places the view on the top canvas; the derived view
 * adds the behaviour.
 */
#pragma once
// Widgets of the controls panel.

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/ui/Text.h"
#include "game/ui/UIBase.h"
#include "game/ui/widgets/UIButton.h"

class ControlsUIBase : public UIBase {
public:
    // The widget paths noted below are relative to this node, which OnInitialize receives.
    Engine::Handle<Engine::Transform> Tran_UIRoot;
    Engine::Handle<Engine::Text> Txt_Title;  // "Panel/Title"
    Engine::Handle<Engine::Text> Txt_Keys;   // "Panel/Keys"
    Engine::Handle<UIButton> Btn_Close;      // "Panel/Close"
    Engine::Handle<UIButton> Btn_Shade;      // "Shade"

    EUICanvas GetUICanvas() const override { return EUICanvas::Top; }
    void OnInitialize(Engine::Transform& uiRoot) override;
};
