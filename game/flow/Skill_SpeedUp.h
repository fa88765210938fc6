#pragma once
// Speed-up: while active the player swims (and turns) at 1 + EffectValue times its speed and its
// "SpeedUp" child (the wake effect) shows.

#include <string_view>

#include "engine/core/Object.h"
#include "game/flow/SkillCommand_Timer.h"

namespace Engine {
class SceneObject;
}
namespace GameLogic::Units {
class Player;
}

namespace GameLogic::Skill {

class Skill_SpeedUp : public SkillCommand_Timer {
public:
    static constexpr std::string_view EffectPath = "SpeedUp";  // under the player's node

    void Begin() override;
    void Interrapt() override;
    void ActiveComplete() override;

private:
    void Restore();

    Engine::Handle<Units::Player> _player;
    Engine::Handle<Engine::SceneObject> _effect;
};

}  // namespace GameLogic::Skill
