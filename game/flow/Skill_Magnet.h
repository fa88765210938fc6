#pragma once
// Magnet: while active the player's eat trigger is scaled up uniformly to its x scale +
// EffectValue, so creatures are eaten from farther away, and the "P_Attract" effect from the
// level pool pulses on it. The scale saved at Begin is put back when the active phase ends, also
// when that happens in a later level: the player and its trigger live for the whole run.

#include <glm/glm.hpp>
#include <string_view>

#include "engine/core/Object.h"
#include "game/flow/SkillCommand_Timer.h"

namespace Engine {
class SceneObject;
class Transform;
}  // namespace Engine

namespace GameLogic::Skill {

class Skill_Magnet : public SkillCommand_Timer {
public:
    static constexpr std::string_view EffectName = "P_Attract";
    static constexpr std::string_view TriggerPath = "EatTrigger";  // under the player's node

    // At level start: the effect's pool gets a copy and the player's trigger room for it, so that
    // a magnet played in the level builds nothing.
    static void Prepare();

    void Begin() override;
    void Interrapt() override;
    void ActiveComplete() override;

private:
    void Restore();

    Engine::Handle<Engine::Transform> _eatTrigger;
    glm::vec3 _originalScale{1.0f};
    glm::vec3 _toScale{1.0f};
    Engine::Handle<Engine::SceneObject> _effect;
};

}  // namespace GameLogic::Skill
