/*
 * Closes part of the gap between the body's angle and its heading on each tick, reading the live
 * velocity but a cached turn speed.
 */
#include "game/behaviours/actions/ApplyRotation.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/physics/RigidBody2D.h"
#include "game/behaviours/NodeOwner.h"
#include "game/units/Enemy.h"

namespace GameLogic::Units::BT {

bool ApplyRotation::CacheComponents(Enemy& owner) {
    _rigid = owner.Rigid2D;
    // Copied, so a later change of RotSpeed counts only after Clear.
    _speed = owner.RotSpeed;
    return static_cast<bool>(_rigid);
}

::BT::BTResult ApplyRotation::Execute() {
    Engine::RigidBody2D* rigid = _rigid.Get();
    if (!rigid) return ::BT::BTResult::Running;
    const float r = rigid->Rotation();
    const glm::vec2 v = rigid->Velocity();
    // atan2 measures from +x, hence the 90: velocity (0, 1) gives 0.
    const float target = std::atan2(v.y, v.x) * kRad2Deg - 90.0f;
    rigid->SetRotation(r + (target - r) * (_speed * Engine::Time::DeltaTime()));
    return ::BT::BTResult::Running;
}

}  // namespace GameLogic::Units::BT
