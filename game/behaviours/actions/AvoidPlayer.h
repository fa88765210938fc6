#pragma once
// Fleeing the player: evaluates true while the player is within Distance of the owner, and its
// tick pushes the owner straight away from the player with Force x max(0, 1 - d^2 / Distance^2):
// full at zero distance, nothing at Distance (where it still evaluates true), quadratic between.
// Running while the player is in range; Success (the action exits) when ticked out of range. A
// player exactly on the owner's centre gives no direction, so no push. Without a player (no level
// manager or no player in it) the action evaluates false.

#include <glm/glm.hpp>

#include "engine/core/Object.h"
#include "game/behaviours/actions/ActionNeedComp.h"
#include "game/behaviours/actions/IMoveEffect.h"

namespace Engine {
class Transform;
}

namespace GameLogic::Units {
class Player;
}

namespace GameLogic::Units::BT {

class AvoidPlayer : public ActionNeedComp, public IMoveEffect {
public:
    float Force = 0.0f;     // the largest push, at zero distance
    float Distance = 0.0f;  // detection distance

    bool DoEvaluate() override;
    glm::vec3 GetForce() const override { return _force; }

protected:
    void Enter() override {}
    ::BT::BTResult Execute() override;
    // Needs no rigid body: the owner's transform and the player.
    bool CacheComponents(Enemy& owner) override;

private:
    // Owner minus player, in x and y; false when either is gone.
    bool Offset(glm::vec2& d) const;

    glm::vec3 _force{0.0f};
    Engine::Handle<Engine::Transform> _transform;
    float _sqrDistance = 0.0f;
    Engine::Handle<Player> _player;
};

}  // namespace GameLogic::Units::BT
