#pragma once
// Hurts the player with the owner's Attack: Success after the hurt, Failure when there is no
// player. The player's own cool-down decides whether the hurt counts (hurts within 2 s of the
// last accepted one do nothing). Meant as the child of CollisionPlayer, which ticks it once per
// contact: Enter, Execute and Exit all run in that tick.

#include <cstdint>

#include "engine/core/Object.h"
#include "game/bt/ActionBase.h"

namespace GameLogic::Units {
class Player;
}

namespace GameLogic::Units::BT {

class HurtPlayer : public ::BT::ActionBase {
protected:
    void Enter() override;
    ::BT::BTResult Execute() override;

private:
    Engine::Handle<Player> _player;
    int32_t _attack = 0;
};

}  // namespace GameLogic::Units::BT
