/*
 * Sets up an enemy's behaviour tree through BTAgent, puts the enemy's handle on its blackboard and
 * hands the tree to EnemySteps; a repeated Init for the same unit returns early.
 */
#include "game/units/EnemyAction.h"

#include "game/units/BTMapKey.h"
#include "game/units/Enemy.h"
#include "game/units/EnemySteps.h"

namespace GameLogic::Units {

void EnemyAction::Init(Unit* unit, ::BT::TreeInfo* treeAsset) {
    if (unit && Owner.Get() == unit) return;
    auto* enemy = dynamic_cast<Enemy*>(unit);
    Owner = enemy;
    ::BT::BTAgent::Init(treeAsset);
    if (tree) tree->blackboard.SetData(BTMapKey::Unit, Engine::Handle<Enemy>(enemy));
    if (enemy) EnemySteps::SetTree(*enemy, tree.get());
}

}  // namespace GameLogic::Units
