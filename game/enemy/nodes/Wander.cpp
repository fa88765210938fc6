/*
 * Steers a body by a wandering point on a circle ahead of its velocity, picking a new direction
 * each time the timer runs out and giving zero in between.
 */
#include "game/enemy/nodes/Wander.h"

#include "engine/core/Time.h"
#include "engine/physics/RigidBody2D.h"
#include "engine/platform/Random.h"
#include "game/enemy/Enemy.h"
#include "game/enemy/nodes/NodeOwner.h"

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
    if (_timer > 0.0f) {
        _timer -= Engine::Time::DeltaTime();
        return ::BT::BTResult::Running;
    }
    _timer = RadomRate;
    Engine::RigidBody2D* rigid = _rigid.Get();
    if (!rigid) return ::BT::BTResult::Running;
    const glm::vec2 ahead = rigid->Velocity() * Distance;
    // The random step adds to the previous point, so the heading turns gradually instead of
    // jumping; the next line puts the point back on the circle.
    _lastWander += glm::vec2(RandomRadius * (2.0f * Engine::Random::Value() - 1.0f),
                             RandomRadius * (2.0f * Engine::Random::Value() - 1.0f));
    _lastWander = SafeNormalize(_lastWander) * CircleRadius;
    const float span = Distance + CircleRadius;
    // Distance and CircleRadius may cancel out or both be zero; _dir then stays zero.
    if (span != 0.0f) _dir = (ahead + _lastWander) * Force / span;
    return ::BT::BTResult::Running;
}

}  // namespace GameLogic::Units::BT
