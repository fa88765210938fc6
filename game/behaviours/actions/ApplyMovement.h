#pragma once
// Turns the step's steering force into movement, without turning the body: adds the force that
// the force composite wrote under BTMapKey::MovementForce to the owner's rigid body, then caps the
// body's speed at the owner's MoveSpeed (same direction). Always Running.
//
// Order the force composite before this action (e.g. as an earlier child of one parallel);
// otherwise it applies the force written in the previous step. Before any composite has written,
// it applies the zero vector and the blackboard logs the missing key.

#include <glm/glm.hpp>

#include "engine/core/Object.h"
#include "game/behaviours/actions/ActionNeedComp.h"

namespace Engine {
class RigidBody2D;
}

namespace GameLogic::Units::BT {

class ApplyMovement : public ActionNeedComp {
public:
    bool DoEvaluate() override { return CheckComponents(); }

    // The force applied in the latest tick.
    glm::vec3 LastForce() const { return _force; }

protected:
    void Enter() override {}
    ::BT::BTResult Execute() override;
    bool CacheComponents(Enemy& owner) override;

private:
    Engine::Handle<Engine::RigidBody2D> _rigid;
    glm::vec3 _force{0.0f};
    Engine::Handle<Enemy> _unitInfo;
};

}  // namespace GameLogic::Units::BT
