#pragma once
// A school's power: its fish part round the player and come back together behind it. While the
// player is within Distance, each fish is pushed to the side of the player's course it is already
// on (square to the player's heading, a little away from the player too), so the school opens a
// lane in front of the player's mouth instead of being swallowed whole; the push is stronger the
// closer the player. Once the player is beyond Distance the fish swims back to where it was when
// the split began, and is done (Success) within RegroupRadius of that point.
//
// A move: its force goes to a force composite. It evaluates true while the player is near or the
// fish is on its way back; the player's heading is its velocity, or for a player at rest the line
// from the player to the fish. Telling the views: as a fish starts to split.

#include <glm/glm.hpp>

#include "engine/core/Object.h"
#include "game/behaviours/actions/ActionNeedComp.h"
#include "game/behaviours/actions/IMoveEffect.h"

namespace Engine {
class RigidBody2D;
}

namespace GameLogic::Units {
class Player;
}

namespace GameLogic::Units::BT {

class SchoolSplit : public ActionNeedComp, public IMoveEffect {
public:
    float Force = 0.0f;          // the sideways push with the player at the fish
    float Distance = 0.0f;       // the player this close splits the school
    float RegroupForce = 0.0f;   // the pull back to where the split began
    float RegroupRadius = 0.0f;  // this close to that point the fish is back

    bool DoEvaluate() override;
    glm::vec3 GetForce() const override { return {_force.x, _force.y, 0.0f}; }
    // Forgets the split (a creature leaving play comes back as a plain school fish).
    void Clear() override;

    bool IsSplitting() const { return _splitting; }
    bool IsRegrouping() const { return _regrouping; }
    glm::vec2 Home() const { return _home; }

    // The push on a fish at offset `fromPlayer` from a player heading `heading` (any length; zero
    // means at rest), within `distance`: square to the heading toward the fish's side, a little
    // outward, `force` long at the player and 0.4 x `force` at `distance`.
    static glm::vec2 SplitForce(glm::vec2 fromPlayer, glm::vec2 heading, float distance, float force);

protected:
    ::BT::BTResult Execute() override;
    bool CacheComponents(Enemy& owner) override;

private:
    bool FromPlayer(glm::vec2& d, glm::vec2& heading);

    Engine::Handle<Engine::RigidBody2D> _rigid;
    Engine::Handle<Player> _player;
    glm::vec2 _force{0.0f};
    glm::vec2 _home{0.0f};
    bool _splitting = false;
    bool _regrouping = false;
};

}  // namespace GameLogic::Units::BT
