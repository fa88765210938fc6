#pragma once
// A hunter's chase: it evaluates true while the player is within Distance, lighter than the owner
// (a hunter does not chase a mouth that can swallow it) and not bitten in the last LetGoTime
// seconds (after a bite every hunter lets go for a moment, so one hunter cannot pin the player down
// and bite it again the moment the player's cool-down ends).
//
// Its tick swims the owner at its MoveSpeed along a heading that turns toward the player by at
// most TurnRate degrees a second, facing along it: a hunter slower than the player can be
// outswum, and one that comes head on can be dodged by a sharp turn. Running while it chases;
// Success when ticked with the player out of reach. It starts from the way the owner faces.
//
// It sets the body's velocity and rotation itself: put it before the ordinary moves in a priority
// selector, so that their force budget and speed cap do not hold the chase back.

#include <glm/glm.hpp>

#include "engine/core/Object.h"
#include "game/behaviours/actions/ActionNeedComp.h"

namespace Engine {
class RigidBody2D;
}

namespace GameLogic::Units {
class Player;
}

namespace GameLogic::Units::BT {

class ChasePlayer : public ActionNeedComp {
public:
    float Distance = 0.0f;   // sight: the player this close is chased
    float TurnRate = 0.0f;   // degrees a second the heading turns at most
    float LetGoTime = 0.0f;  // seconds after a bite of the player before any chase

    bool DoEvaluate() override;

    // The way the owner swims while chasing (unit length).
    glm::vec2 Heading() const { return _heading; }

    // `heading` turned toward `want` by at most `maxDegrees`, the shorter way round; unit length.
    // A zero `want` leaves the heading as it is.
    static glm::vec2 TurnToward(glm::vec2 heading, glm::vec2 want, float maxDegrees);

protected:
    void Enter() override;
    ::BT::BTResult Execute() override;
    bool CacheComponents(Enemy& owner) override;

private:
    // The offset from the owner to the player; false without a player.
    bool ToPlayer(glm::vec2& d);

    Engine::Handle<Enemy> _owner;
    Engine::Handle<Engine::RigidBody2D> _rigid;
    Engine::Handle<Player> _player;
    glm::vec2 _heading{0.0f, 1.0f};
};

}  // namespace GameLogic::Units::BT
