/*
 * Gives a joystick view its root transform and image handles and puts it on the bottom canvas;
 * showing, moving and hiding them is left to the class that derives from it.
 */
#pragma once
// Widgets of the on-screen joystick.

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "game/ui/UIBase.h"

class JoystickUIBase : public UIBase {
public:
    Engine::Handle<Engine::Transform> Tran_UIRoot;
    Engine::Handle<Engine::Image> Img_BG;      // "BG"
    Engine::Handle<Engine::Image> Img_FG;      // "FG"
    Engine::Handle<Engine::Image> Img_Border;  // "BorderObj/Border"

    EUICanvas GetUICanvas() const override { return EUICanvas::Bottom; }
    void OnInitialize(Engine::Transform& uiRoot) override;
    void CollectBindings(std::vector<std::span<const UIBinding>>& out) const override;
};
