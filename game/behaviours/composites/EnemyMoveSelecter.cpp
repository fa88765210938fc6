#include "game/behaviours/composites/EnemyMoveSelecter.h"

#include "game/behaviours/NodeOwner.h"
#include "game/bt/blackboard/Blackboard.h"
#include "game/units/BTMapKey.h"

namespace GameLogic::Units::BT {

::BT::BTResult EnemyMoveSelecter::Tick() {
    if (!_activeChild) return ::BT::BTResult::Running;
    // The index is read first: a child may clear this selector while it ticks.
    const auto index = static_cast<size_t>(_activeChildIndex);
    _activeChild->Tick();
    const IMoveEffect* effect = _sources.At(*this, index);
    glm::vec3 f = effect ? effect->GetForce() : glm::vec3(0.0f);
    f.z = 0.0f;
    if (glm::dot(f, f) > FullForce * FullForce) f = SafeNormalize(f) * FullForce;
    _force = f;
    GetBlackboard()->SetValueData<glm::vec3>(BTMapKey::MovementForce, _force);
    return ::BT::BTResult::Running;
}

}  // namespace GameLogic::Units::BT
