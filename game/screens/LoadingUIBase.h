/*
 * Holds handles to the loading view's root and text widget and puts the view on the Top canvas;
 * LoadingUI derives from it and adds the behaviour.
 */
#pragma once
// Widgets of the loading screen.

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "game/ui/UIBase.h"
#include "game/ui/widgets/UIText.h"

class LoadingUIBase : public UIBase {
public:
    Engine::Handle<Engine::Transform> Tran_UIRoot;
    Engine::Handle<UIText> Utxt_UIText;  // "UIText"

    EUICanvas GetUICanvas() const override { return EUICanvas::Top; }
    void OnInitialize(Engine::Transform& uiRoot) override;
    void CollectBindings(std::vector<std::span<const UIBinding>>& out) const override;
};
