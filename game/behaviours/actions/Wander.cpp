/*
 * Keeps a wander point between picks and combines it with the current velocity into a force
 * lasting one step. Enter and Exit both reset that memory, so each run starts without a preferred
 * direction.
 */
#include "game/behaviours/actions/Wander.h"

#include "engine/physics/RigidBody2D.h"
#include "game/behaviours/NodeOwner.h"
#include "game/behaviours/actions/WanderPick.h"
#include "game/units/Enemy.h"

namespace GameLogic::Units::BT {

bool Wander::CacheComponents(Enemy& owner) {
    _rigid = owner.Rigid2D;
    return static_cast<bool>(_rigid);
}

void Wander::Enter() {
    _timer = 0.0f;
    _lastWander = glm::vec2(0.0f);
}

void Wander::Exit() {
    _timer = 0.0f;
    _lastWander = glm::vec2(0.0f);
    ActionNeedComp::Exit();
}

::BT::BTResult Wander::Execute() {
    _dir = glm::vec2(0.0f);
    if (!PickDue(_timer, RadomRate)) return ::BT::BTResult::Running;
    Engine::RigidBody2D* rigid = _rigid.Get();
    if (!rigid) return ::BT::BTResult::Running;
    const glm::vec2 ahead = rigid->Velocity() * Distance;
    // Added to the previous point, so the direction drifts instead of jumping.
    _lastWander += RandomInSquare(RandomRadius);
    _lastWander = SafeNormalize(_lastWander) * CircleRadius;
    const float span = Distance + CircleRadius;
    // Velocity (1, 0), Distance 2, point (0, 0.5), CircleRadius 0.5 and Force 5 give (2, 0.5) * 5
    // / 2.5 = (4, 1).
    if (span != 0.0f) _dir = (ahead + _lastWander) * Force / span;
    return ::BT::BTResult::Running;
}

}  // namespace GameLogic::Units::BT
