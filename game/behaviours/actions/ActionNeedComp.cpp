/*
 * Remembers the outcome of the component lookup in three states, so CacheComponents runs once per
 * Clear instead of at every evaluation, even when it failed.
 */
#include "game/behaviours/actions/ActionNeedComp.h"

#include "game/behaviours/NodeOwner.h"
#include "game/units/Enemy.h"

namespace GameLogic::Units::BT {

void ActionNeedComp::Clear() {
    ::BT::ActionBase::Clear();
    _actionVariable = EActionValid::None;
}

bool ActionNeedComp::CheckComponents() {
    if (_actionVariable == EActionValid::None) {
        Enemy* owner = NodeOwner(*this);
        // Without an owner the && stops early, so CacheComponents is not called.
        _actionVariable = owner && CacheComponents(*owner) ? EActionValid::Valid : EActionValid::MissingComp;
    }
    return _actionVariable == EActionValid::Valid;
}

}  // namespace GameLogic::Units::BT
