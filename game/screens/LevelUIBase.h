#pragma once
// Widgets of the level list.

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "game/ui/UIBase.h"
#include "game/ui/widgets/UIButton.h"
#include "game/ui/widgets/UIDynamic.h"

class LevelUIBase : public UIBase {
public:
    Engine::Handle<Engine::Transform> Tran_UIRoot;
    Engine::Handle<UIButton> Btn_Back;            // "Back"
    Engine::Handle<UIDynamic> UIDynamic_Content;  // "Scroll View/Viewport/Content"

    EUICanvas GetUICanvas() const override { return EUICanvas::Top; }
    void OnInitialize(Engine::Transform& uiRoot) override;
    void CollectBindings(std::vector<std::span<const UIBinding>>& out) const override;
};
