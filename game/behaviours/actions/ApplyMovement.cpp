/*
 * Hands the blackboard's force to the cached rigid body each tick and then limits the body's
 * velocity. Both handles are filled by the component check, which evaluation runs first.
 */
#include "game/behaviours/actions/ApplyMovement.h"

#include "engine/physics/RigidBody2D.h"
#include "game/behaviours/NodeOwner.h"
#include "game/bt/blackboard/Blackboard.h"
#include "game/units/BTMapKey.h"
#include "game/units/Enemy.h"

namespace GameLogic::Units::BT {

bool ApplyMovement::CacheComponents(Enemy& owner) {
    _unitInfo = &owner;
    _rigid = owner.Rigid2D;
    return static_cast<bool>(_rigid);
}

::BT::BTResult ApplyMovement::Execute() {
    _force = GetBlackboard()->GetValueData<glm::vec3>(BTMapKey::MovementForce);
    Engine::RigidBody2D* rigid = _rigid.Get();
    Enemy* unit = _unitInfo.Get();
    if (!rigid || !unit) return ::BT::BTResult::Running;
    rigid->AddForce(glm::vec2(_force.x, _force.y));
    const glm::vec2 v = rigid->Velocity();
    const float maxSpeed = unit->MoveSpeed;
    // Comparing squares leaves the normalising to the over-limit case: velocity (3, 4) with
    // MoveSpeed 3 gives 25 > 9 and becomes (1.8, 2.4).
    if (glm::dot(v, v) > maxSpeed * maxSpeed) rigid->SetVelocity(SafeNormalize(v) * maxSpeed);
    return ::BT::BTResult::Running;
}

}  // namespace GameLogic::Units::BT
