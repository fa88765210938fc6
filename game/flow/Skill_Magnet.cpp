/*
 * Enlarges the player's eat trigger for the timed phase and hangs a pooled effect on it. Begin
 * saves the scale before starting the base timer; completion and interruption both end in Restore,
 * which relies on the handles and scale Begin stored.
 */
#include "game/flow/Skill_Magnet.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "game/flow/LevelManager.h"
#include "game/flow/LevelPool.h"
#include "game/units/Player.h"

namespace GameLogic::Skill {

void Skill_Magnet::Prepare() {
    LevelPool::Instance().Prepare(EffectName, 1);
    LevelManager* lm = LevelManager::Instance();
    Units::Player* player = lm ? lm->Player.Get() : nullptr;
    if (Engine::Transform* trigger = player ? player->GetTransform().Find(TriggerPath) : nullptr)
        trigger->ReserveChildren(trigger->ChildCount() + 1);
}

void Skill_Magnet::Begin() {
    LevelManager* lm = LevelManager::Instance();
    Units::Player* player = lm ? lm->Player.Get() : nullptr;
    if (player && !_eatTrigger) _eatTrigger = player->GetTransform().Find(TriggerPath);
    if (Engine::Transform* trigger = _eatTrigger.Get()) {
        _originalScale = trigger->LocalScale();
        // Only x counts: a scale of 1.5 with EffectValue 2 gives 3.5 on all three axes.
        _toScale = glm::vec3(1.0f) * (_originalScale.x + SkillInfo.EffectValue);
        trigger->SetLocalScale(_toScale);
        _effect = LevelPool::Instance().SpawnEffect(EffectName);
        if (Engine::SceneObject* effect = _effect.Get()) SetEffectParent(*effect, *trigger);
    }
    // Runs even when no player or trigger was found, so the timer does not depend on them.
    SkillCommand_Timer::Begin();
}

void Skill_Magnet::ActiveComplete() {
    SkillCommand_Timer::ActiveComplete();
    Restore();
}

void Skill_Magnet::Interrapt() {
    if (State == ESkillState::Active) Restore();
}

void Skill_Magnet::Restore() {
    if (Engine::Transform* trigger = _eatTrigger.Get()) trigger->SetLocalScale(_originalScale);
    if (Engine::SceneObject* effect = _effect.Get()) LevelPool::Instance().RecycleEffect(EffectName, effect);
    // Emptying the handle keeps a second Restore from recycling the same effect twice.
    _effect.Reset();
}

}  // namespace GameLogic::Skill
