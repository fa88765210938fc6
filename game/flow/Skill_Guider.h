#pragma once
// Guider: switches the player's eat detector on with EffectValue as its refresh interval. It is
// not timed: it stays in None, is never over and so keeps later guider requests out for the rest
// of the run. The detector is switched on at every level start anyway, so in play the request
// changes nothing; the HUD offers no button for it.

#include <string_view>

#include "engine/core/Object.h"
#include "game/flow/SkillCommand.h"

namespace GameLogic::Units {
class PlayerEatDetector;
}

namespace GameLogic::Skill {

class Skill_Guider : public SkillCommand {
public:
    static constexpr std::string_view DetectorPath = "/EnemyDetector";
    static constexpr float OffInterval = 0.3f;

    void Update(float /*deltaTime*/) override {}
    void Begin() override;
    void Interrapt() override;
    void ActiveComplete() override;
    void CDComplete() override {}

private:
    Engine::Handle<Units::PlayerEatDetector> _eatDetector;
};

}  // namespace GameLogic::Skill
