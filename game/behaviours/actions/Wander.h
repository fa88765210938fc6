#pragma once
// Wandering: seeks a random point on a circle ahead of the body. Once every RadomRate seconds of
// running time it nudges its remembered wander point by up to RandomRadius in x and y, puts it
// back on the circle of CircleRadius, and returns a force toward (velocity x Distance + that
// point), scaled by Force / (Distance + CircleRadius). On every other step its force is zero.
// Always Running. Entering and leaving restart the timer and forget the wander point.

#include <glm/glm.hpp>

#include "engine/core/Object.h"
#include "game/behaviours/actions/ActionNeedComp.h"
#include "game/behaviours/actions/IMoveEffect.h"

namespace Engine {
class RigidBody2D;
}

namespace GameLogic::Units::BT {

class Wander : public ActionNeedComp, public IMoveEffect {
public:
    float Force = 0.0f;
    float Distance = 2.0f;  // from the body to the circle's centre, as a factor of the velocity
    float CircleRadius = 0.5f;
    float RandomRadius = 0.1f;
    float RadomRate = 0.5f;  // seconds between new directions

    bool DoEvaluate() override { return CheckComponents(); }
    glm::vec3 GetForce() const override { return {_dir.x, _dir.y, 0.0f}; }

protected:
    void Enter() override;
    void Exit() override;
    ::BT::BTResult Execute() override;
    bool CacheComponents(Enemy& owner) override;

private:
    Engine::Handle<Engine::RigidBody2D> _rigid;
    glm::vec2 _lastWander{0.0f};
    float _timer = 0.0f;
    glm::vec2 _dir{0.0f};
};

}  // namespace GameLogic::Units::BT
