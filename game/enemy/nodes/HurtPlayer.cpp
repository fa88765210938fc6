/*
 * Deals the owner's attack value to the player as a behaviour-tree action that finishes in one
 * Execute.
 */
#include "game/enemy/nodes/HurtPlayer.h"

#include "game/enemy/Enemy.h"
#include "game/enemy/nodes/NodeOwner.h"
#include "game/flow/LevelManager.h"
#include "game/world/Player.h"

namespace GameLogic::Units::BT {

void HurtPlayer::Enter() {
    LevelManager* lm = LevelManager::Instance();
    _player = lm ? lm->Player.Get() : nullptr;
    Enemy* owner = NodeOwner(*this);
    // Read once per Enter, so a later change of the owner's Attack waits for the next Enter.
    _attack = owner ? owner->Attack : 0;
}

::BT::BTResult HurtPlayer::Execute() {
    Player* player = _player.Get();
    if (!player) return ::BT::BTResult::Failure;
    player->Hurt(_attack);
    return ::BT::BTResult::Success;
}

}  // namespace GameLogic::Units::BT
