/*
 * Registers the enemy creature, its driver and the behaviour-tree nodes with the type registry,
 * bases before the types derived from them.
 */
#include "game/behaviours/EnemyTypes.h"

#include "engine/core/TypeRegistry.h"
#include "game/behaviours/EnemyNodeTypes.h"
#include "game/behaviours/StaticEnemyDriver.h"
#include "game/bt/serialization/TreeInfo.h"
#include "game/level/LevelObserver.h"
#include "game/units/Enemy.h"
#include "game/units/UnitTypes.h"

namespace GameLogic {

void RegisterEnemyTypes() {
    using Engine::TypeRegistry;
    using namespace GameLogic::Units;
    RegisterUnitTypes();  // the bases first
    TypeRegistry::Register<LevelObserver, Engine::Component>("GameLogic.LevelObserver");
    TypeRegistry::Register<Enemy, Unit>("GameLogic.Units.Enemy")
        .Field("Attack", &Enemy::Attack)
        .FieldAttribute("label", "attack power");
    // Its base LevelObserver is already registered above. The two fields are the tree to run and
    // the enemy it belongs to; only the first has a label.
    TypeRegistry::Register<StaticEnemyDriver, LevelObserver>("GameLogic.Units.StaticEnemyDriver")
        .Field("BehaviorAsset", &StaticEnemyDriver::BehaviorAsset)
        .FieldAttribute("label", "behaviour tree")
        .Field("Enemy", &StaticEnemyDriver::Enemy);
    RegisterEnemyNodeTypes();
}

}  // namespace GameLogic
