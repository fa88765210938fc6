#pragma once
// Widgets of the main menu.

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/ui/Text.h"
#include "game/ui/UIBase.h"
#include "game/ui/widgets/UIButton.h"

class MenuUIBase : public UIBase {
public:
    Engine::Handle<Engine::Transform> Tran_UIRoot;
    Engine::Handle<UIButton> Btn_StartGame;      // "StartGame"
    Engine::Handle<UIButton> Btn_Level;          // "Level"
    Engine::Handle<Engine::Text> Txt_StarTotal;  // "StarTotal/Count": stars earned of all there are
    Engine::Handle<UIButton> Btn_Endless;        // "Endless", shown once endless mode is open

    EUICanvas GetUICanvas() const override { return EUICanvas::Bottom; }
    void OnInitialize(Engine::Transform& uiRoot) override;
    void CollectBindings(std::vector<std::span<const UIBinding>>& out) const override;
};
