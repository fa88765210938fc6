#pragma once
// A puffer's power: when the player comes within Distance, the owner swells over GrowTime seconds
// to SwellScale times its size and SwellWeight times its weight, stays so for HoldTime, shrinks
// back over GrowTime and then rests for RestTime before it can swell again. Swollen it is too heavy
// for a player that could eat it calm, so it is a danger to steer round, not food.
//
// Always Running; evaluates true while its owner has a transform (it reads no rigid body). The
// size and weight follow an eased curve, so neither jumps; the owner's own numbers are taken when
// the node first runs and given back by Clear (the tree is cleared when the creature leaves play,
// so a pooled creature comes back calm). Telling the views: once per swell, as it starts.

#include <cstdint>
#include <glm/glm.hpp>

#include "engine/core/Object.h"
#include "game/behaviours/actions/ActionNeedComp.h"

namespace Engine {
class Transform;
}

namespace GameLogic::Units {
class Player;
}

namespace GameLogic::Units::BT {

class Swell : public ActionNeedComp {
public:
    enum class EPhase : int32_t { Calm = 0, Growing = 1, Full = 2, Shrinking = 3, Resting = 4 };

    float Distance = 0.0f;     // the player this close sets it off
    float SwellWeight = 1.0f;  // weight multiplier at full swell
    float SwellScale = 1.0f;   // size multiplier at full swell
    float GrowTime = 0.0f;     // seconds to swell, and as long to shrink back
    float HoldTime = 0.0f;     // seconds held at full size
    float RestTime = 0.0f;     // seconds calm after shrinking before it can swell again

    bool DoEvaluate() override { return CheckComponents(); }
    // Gives the owner back its own size and weight, then the action's Clear.
    void Clear() override;

    EPhase Phase() const { return _phase; }
    // How far swollen, 0 (calm) to 1 (full), before easing.
    float Share() const { return _share; }

protected:
    ::BT::BTResult Execute() override;
    bool CacheComponents(Enemy& owner) override;

private:
    void Apply(float share);
    bool PlayerNear();

    Engine::Handle<Enemy> _owner;
    Engine::Handle<Engine::Transform> _transform;
    Engine::Handle<Player> _player;
    glm::vec3 _baseScale{1.0f};
    int32_t _baseWeight = 0;
    EPhase _phase = EPhase::Calm;
    float _time = 0.0f;  // in the current phase
    float _share = 0.0f;
};

}  // namespace GameLogic::Units::BT
