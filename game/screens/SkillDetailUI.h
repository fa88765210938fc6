#pragma once
// The skill detail panel, opened from the HUD's offered skill: the skill's icon and description;
// "Use" plays exactly that skill and closes the panel, the shade around it and the close button
// just close it. It learns which skill to show from "UI_SKILL_DETAIL_SHOW", heard while shown.

#include <memory>
#include <string_view>

#include "engine/core/Subscription.h"
#include "game/core/Enums.h"
#include "game/screens/SkillDetailUIBase.h"

namespace Engine {
class Sprite;
}

class SkillDetailUI : public SkillDetailUIBase {
public:
    static constexpr std::string_view NAME = "SkillDetailUI";

    void OnInitialize(Engine::Transform& uiRoot) override;
    void OnShow(UIArgs args) override;
    void OnClose() override;
    void OnDestory() override;
    bool OnBack() override;
    void OnLanguageChange() override;

    void ShowSkillDetail(GameLogic::ESkillType type, std::shared_ptr<Engine::Sprite> sprite);
    GameLogic::ESkillType CurSkill() const { return _curSkill; }

private:
    void BindingBtnEvent();
    void CloseSelf();
    void OnUseClick();
    void ShowDesc();

    GameLogic::ESkillType _curSkill = GameLogic::ESkillType::SpeedUp;
    Engine::Subscription _detailHeard;  // which skill to explain, while shown
};
