/*
 * Pushes a body towards random points in a square around the place where it first entered the
 * node, and keeps running without finishing by itself.
 */
#include "game/enemy/nodes/RectWander.h"

#include "engine/core/Time.h"
#include "engine/physics/RigidBody2D.h"
#include "engine/platform/Random.h"
#include "game/enemy/Enemy.h"

namespace GameLogic::Units::BT {

bool RectWander::CacheComponents(Enemy& owner) {
    _rigid = owner.Rigid2D;
    return static_cast<bool>(_rigid);
}

void RectWander::Enter() {
    _timer = 0.0f;
    // The centre is taken once, so entering again does not let the area drift.
    if (_getPos) return;
    if (Engine::RigidBody2D* rigid = _rigid.Get()) {
        _centerPos = rigid->Position();
        _getPos = true;
    }
}

::BT::BTResult RectWander::Execute() {
    _force = glm::vec2(0.0f);
    if (_timer > 0.0f) {
        _timer -= Engine::Time::DeltaTime();
        return ::BT::BTResult::Running;
    }
    _timer = RadomRate;
    Engine::RigidBody2D* rigid = _rigid.Get();
    if (!rigid) return ::BT::BTResult::Running;
    // With Radius 4, a random value of 0.75 gives an offset of 4 * (1.5 - 1) = 2.
    const glm::vec2 target = _centerPos + glm::vec2(Radius * (2.0f * Engine::Random::Value() - 1.0f),
                                                    Radius * (2.0f * Engine::Random::Value() - 1.0f));
    _force = (target - rigid->Position()) * Force;
    return ::BT::BTResult::Running;
}

}  // namespace GameLogic::Units::BT
