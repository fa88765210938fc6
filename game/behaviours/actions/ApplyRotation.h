#pragma once
// Turns the owner toward its direction of travel: the body's rotation moves from its current
// value toward atan2(velocity) - 90 degrees (the creature's forward is its +y) by the fraction
// RotSpeed x step time. The blend is linear in the two numbers, not wrapped to the shorter turn,
// and a body at rest turns toward -90. Always Running.

#include "engine/core/Object.h"
#include "game/behaviours/actions/ActionNeedComp.h"

namespace Engine {
class RigidBody2D;
}

namespace GameLogic::Units::BT {

class ApplyRotation : public ActionNeedComp {
public:
    bool DoEvaluate() override { return CheckComponents(); }

protected:
    void Enter() override {}
    ::BT::BTResult Execute() override;
    bool CacheComponents(Enemy& owner) override;

private:
    Engine::Handle<Engine::RigidBody2D> _rigid;
    float _speed = 0.0f;  // the owner's RotSpeed
};

}  // namespace GameLogic::Units::BT
