/*
 * Holds the panel's handles, which OnInitialize fills by node path from a binding table that
 * CollectBindings also hands out, so both work from the same paths.
 */
#pragma once
// Widgets of the skill detail panel.

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ui/UIBase.h"
#include "game/ui/widgets/UIButton.h"

class SkillDetailUIBase : public UIBase {
public:
    // Set straight from OnInitialize's argument; it has no entry in the binding table.
    Engine::Handle<Engine::Transform> Tran_UIRoot;
    Engine::Handle<UIButton> Btn_Mask;       // "Mask"
    Engine::Handle<UIButton> Btn_Close;      // "BG/Close"
    Engine::Handle<Engine::Image> Img_Icon;  // "BG/Icon"
    Engine::Handle<Engine::Text> Txt_Desc;   // "BG/Desc"
    Engine::Handle<UIButton> Btn_Use;        // "BG/Use"

    EUICanvas GetUICanvas() const override { return EUICanvas::Middle; }
    void OnInitialize(Engine::Transform& uiRoot) override;
    void CollectBindings(std::vector<std::span<const UIBinding>>& out) const override;
};
