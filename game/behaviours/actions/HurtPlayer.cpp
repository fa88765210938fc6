/*
 * Takes the player and the attack value on entry, then spends them in one Execute.
 */
#include "game/behaviours/actions/HurtPlayer.h"

#include "game/behaviours/NodeOwner.h"
#include "game/units/Enemy.h"
#include "game/units/LevelContext.h"
#include "game/units/Player.h"

namespace GameLogic::Units::BT {

void HurtPlayer::Enter() {
    _player = LevelContext::Player();
    Enemy* owner = NodeOwner(*this);
    // Without an owner the attack is 0, and Hurt is still called with that value.
    _attack = owner ? owner->Attack : 0;
}

::BT::BTResult HurtPlayer::Execute() {
    Player* player = _player.Get();
    if (!player) return ::BT::BTResult::Failure;
    player->Hurt(_attack);
    return ::BT::BTResult::Success;
}

}  // namespace GameLogic::Units::BT
