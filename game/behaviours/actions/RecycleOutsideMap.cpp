/*
 * Watches for an enemy crossing out of the map: Enter caches the enemy's data and the layer
 * control, and Execute tests the enemy's disc against the map rectangle. _hasGoIntoMap arms the
 * removal, so the order of the two crossings matters.
 */
#include "game/behaviours/actions/RecycleOutsideMap.h"

#include <cmath>

#include "engine/core/Transform.h"
#include "game/behaviours/NodeOwner.h"
#include "game/units/Enemy.h"
#include "game/units/GameLayerControl.h"
#include "game/units/LevelContext.h"

namespace GameLogic::Units::BT {

void RecycleOutsideMap::Clear() {
    // The empty handle is also what tells Enter to repeat the whole lookup, radius and layer
    // control included.
    _enemy.Reset();
    ::BT::ActionBase::Clear();
}

void RecycleOutsideMap::Enter() {
    // Entering again without a Clear keeps the cached values and restarts only the inside flag.
    if (!_enemy) {
        Enemy* enemy = NodeOwner(*this);
        _enemy = enemy;
        _enemyTrans = enemy ? &enemy->Trans() : nullptr;
        _radius = enemy ? enemy->Radius() : 0.0f;
        LevelUnits* container = LevelContext::Container();
        _gameLayerControl = container ? container->GameLayerCtrl.Get() : nullptr;
    }
    _hasGoIntoMap = false;
}

::BT::BTResult RecycleOutsideMap::Execute() {
    Enemy* enemy = _enemy.Get();
    const Engine::Transform* trans = _enemyTrans.Get();
    const GameLayerControl* ctrl = _gameLayerControl.Get();
    if (!enemy || !trans || !ctrl) return ::BT::BTResult::Running;

    const Engine::Rect& rect = ctrl->CurLayerInfo().MapRect;
    const glm::vec2 centre = rect.Center();
    const glm::vec2 p(trans->Position());
    // With width 10, centre 0 and radius 1, x = 5.5 gives 4.5 and is inside, while x = 6.5 gives
    // 5.5 > 5 and is outside.
    const bool outside = std::abs(p.x - centre.x) - _radius > rect.Width * 0.5f ||
                         std::abs(p.y - centre.y) - _radius > rect.Height * 0.5f;
    if (!outside) {
        _hasGoIntoMap = true;
    } else if (_hasGoIntoMap) {
        enemy->SetDead();  // clears this tree, this action included
    }
    return ::BT::BTResult::Running;
}

}  // namespace GameLogic::Units::BT
