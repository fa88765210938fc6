#pragma once
// The card that says "Paused" over a level held while the window is in the background (focus lost,
// minimised). The game flow opens it with the hold and closes it when the window comes back.

#include <cstdint>
#include <string_view>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "game/ui/UIBase.h"

class PausedUIBase : public UIBase {
public:
    Engine::Handle<Engine::Transform> Tran_UIRoot;

    EUICanvas GetUICanvas() const override { return EUICanvas::Top; }
    void OnInitialize(Engine::Transform& uiRoot) override { Tran_UIRoot = &uiRoot; }
};

class PausedUI : public PausedUIBase {
public:
    static constexpr std::string_view NAME = "PausedUI";
    static constexpr int32_t PausedTextID = 67;  // "Paused"
    // Nothing on it takes focus or clicks; the window behind is not being used.
    Engine::SceneObject* FocusScope(Engine::SceneObject& /*view*/) const override { return nullptr; }
};
