/*
 * Holds the win screen's widget handles, filled by node name in OnInitialize, and places the view
 * on the middle canvas; a handle stays empty when its node is missing.
 */
#pragma once
// Widgets of the level-won screen.

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/ui/Text.h"
#include "game/ui/UIBase.h"
#include "game/ui/widgets/UIButton.h"

class GameWinUIBase : public UIBase {
public:
    Engine::Handle<Engine::Transform> Tran_UIRoot;
    Engine::Handle<UIButton> Btn_Back;       // "Back"
    Engine::Handle<Engine::Text> Txt_Title;  // "Title"
    Engine::Handle<UIButton> Btn_Next;       // "Next"

    EUICanvas GetUICanvas() const override { return EUICanvas::Middle; }
    void OnInitialize(Engine::Transform& uiRoot) override;
};
