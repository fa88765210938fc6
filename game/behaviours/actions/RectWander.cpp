/*
 * Emits its force as single-step pulses: Enter fixes the centre and restarts the timer, and
 * Execute clears the force before each decision, so a pulse never carries over.
 */
#include "game/behaviours/actions/RectWander.h"

#include "engine/physics/RigidBody2D.h"
#include "game/behaviours/actions/WanderPick.h"
#include "game/units/Enemy.h"

namespace GameLogic::Units::BT {

bool RectWander::CacheComponents(Enemy& owner) {
    _rigid = owner.Rigid2D;
    return static_cast<bool>(_rigid);
}

void RectWander::Enter() {
    _timer = 0.0f;
    if (_getPos) return;
    if (Engine::RigidBody2D* rigid = _rigid.Get()) {
        _centerPos = rigid->Position();
        // Set only when a body was there to read, so otherwise a later Enter tries again.
        _getPos = true;
    }
}

::BT::BTResult RectWander::Execute() {
    _force = glm::vec2(0.0f);
    if (!PickDue(_timer, RadomRate)) return ::BT::BTResult::Running;
    Engine::RigidBody2D* rigid = _rigid.Get();
    if (!rigid) return ::BT::BTResult::Running;
    const glm::vec2 target = _centerPos + RandomInSquare(Radius);
    // Target (2, 1), body (1, 1) and Force 3 give (3, 0).
    _force = (target - rigid->Position()) * Force;
    return ::BT::BTResult::Running;
}

}  // namespace GameLogic::Units::BT
