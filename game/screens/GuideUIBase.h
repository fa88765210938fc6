#pragma once
// The new-player guide has no widgets of its own besides its root.

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "game/ui/UIBase.h"

class GuideUIBase : public UIBase {
public:
    Engine::Handle<Engine::Transform> Tran_UIRoot;

    EUICanvas GetUICanvas() const override { return EUICanvas::Top; }
    void OnInitialize(Engine::Transform& uiRoot) override;
    void CollectBindings(std::vector<std::span<const UIBinding>>& out) const override;
};
