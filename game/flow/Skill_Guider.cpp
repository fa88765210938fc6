/*
 * Switches the player's eat detector on at Begin and off again when an active phase completes or
 * is interrupted, through one handle that is looked up once and reused.
 */
#include "game/flow/Skill_Guider.h"

#include "engine/core/SceneObject.h"
#include "game/units/Player.h"  // the detector header uses the player inline
#include "game/units/PlayerEatDetector.h"

namespace GameLogic::Skill {

void Skill_Guider::Begin() {
    if (!_eatDetector) {
        Engine::SceneObject* obj = Engine::SceneObject::Find(DetectorPath);
        _eatDetector = obj ? obj->GetComponent<Units::PlayerEatDetector>() : nullptr;
    }
    if (Units::PlayerEatDetector* d = _eatDetector.Get()) d->ActiveDetector(true, SkillInfo.EffectValue);
}

void Skill_Guider::ActiveComplete() {
    if (Units::PlayerEatDetector* d = _eatDetector.Get()) d->ActiveDetector(false, OffInterval);
}

void Skill_Guider::Interrapt() {
    // A command in any state but Active leaves the detector as it is.
    if (State != ESkillState::Active) return;
    if (Units::PlayerEatDetector* d = _eatDetector.Get()) d->ActiveDetector(false, OffInterval);
}

}  // namespace GameLogic::Skill
