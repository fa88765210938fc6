/*
 * Holds the handles of a HUD view's widgets, each marked with the path of its node; OnInitialize
 * receives the view's root, and CollectBindings appends to a list of binding tables.
 */
#pragma once
// Widgets of the in-play HUD.

#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/ui/UIBase.h"

class GameUIBase : public UIBase {
public:
    Engine::Handle<Engine::Transform> Tran_UIRoot;
    Engine::Handle<Engine::Text> Txt_Title;                 // "Title"
    Engine::Handle<Engine::Slider> Sld_Progress;            // "Progress"
    Engine::Handle<Engine::SceneObject> Gobj_StepItems;     // "Progress/StepItems"
    Engine::Handle<Engine::SceneObject> Gobj_ProgressStep;  // "Progress/StepItems/ProgressStep"
    Engine::Handle<Engine::Text> Txt_ProgressNum;           // "ProgressNum"

    // The HUD shares the Middle canvas with the win screen, while the guide goes on Top.
    EUICanvas GetUICanvas() const override { return EUICanvas::Middle; }
    void OnInitialize(Engine::Transform& uiRoot) override;
    void CollectBindings(std::vector<std::span<const UIBinding>>& out) const override;
};
