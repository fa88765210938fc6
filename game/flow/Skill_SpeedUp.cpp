/*
 * Raises the player's speed multiplier and shows the effect node for the timed phase, then undoes
 * both through the handles Begin stored, whether the phase completes or is interrupted.
 */
#include "game/flow/Skill_SpeedUp.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "game/flow/LevelManager.h"
#include "game/units/Player.h"

namespace GameLogic::Skill {

void Skill_SpeedUp::Begin() {
    LevelManager* lm = LevelManager::Instance();
    _player = lm ? lm->Player.Get() : nullptr;
    if (Units::Player* player = _player.Get()) {
        // An EffectValue of 0.5 gives 1.5.
        player->SpeedMultipler = SkillInfo.EffectValue + 1.0f;
        Engine::Transform* fx = player->GetTransform().Find(EffectPath);
        _effect = fx ? &fx->GetSceneObject() : nullptr;
        if (Engine::SceneObject* effect = _effect.Get()) effect->SetActive(true);
    }
    SkillCommand_Timer::Begin();
}

void Skill_SpeedUp::ActiveComplete() {
    SkillCommand_Timer::ActiveComplete();
    Restore();
}

void Skill_SpeedUp::Interrapt() {
    if (State == ESkillState::Active) Restore();
}

void Skill_SpeedUp::Restore() {
    // Goes back to a fixed 1, not to a saved value, so a multiplier set elsewhere is lost here.
    if (Units::Player* player = _player.Get()) player->SpeedMultipler = 1.0f;
    if (Engine::SceneObject* effect = _effect.Get()) effect->SetActive(false);
    _effect.Reset();
}

}  // namespace GameLogic::Skill
