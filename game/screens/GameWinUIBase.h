#pragma once
// Widgets of the level-won screen.

#include <array>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/ui/Text.h"
#include "game/ui/UIBase.h"
#include "game/ui/widgets/UIButton.h"

class GameWinUIBase : public UIBase {
public:
    Engine::Handle<Engine::Transform> Tran_UIRoot;
    Engine::Handle<UIButton> Btn_Back;         // "Back"
    Engine::Handle<Engine::Text> Txt_Title;    // "Title"
    Engine::Handle<UIButton> Btn_Next;         // "Next"
    Engine::Handle<Engine::Text> Txt_Results;  // "Results": time, best, bites
    Engine::Handle<Engine::Text> Txt_NewBest;  // "NewBest"
    // "Stars/Left/Fill", "Stars/Middle/Fill", "Stars/Right/Fill": the earned stars, in fill order
    std::array<Engine::Handle<Engine::Transform>, 3> Tran_StarFills;
    Engine::Handle<Engine::Transform> Tran_Ending;   // "Ending": the card after the last level
    Engine::Handle<Engine::Text> Txt_EndingSummary;  // "Ending/Summary"
    Engine::Handle<UIButton> Btn_Continue;           // "Ending/Continue"

    EUICanvas GetUICanvas() const override { return EUICanvas::Middle; }
    void OnInitialize(Engine::Transform& uiRoot) override;
    void CollectBindings(std::vector<std::span<const UIBinding>>& out) const override;
};
