#include "game/behaviours/composites/EnemyMoveSelecter.h"

namespace GameLogic::Units::BT {

::BT::BTResult EnemyMoveSelecter::Tick() {
    if (!_activeChild) return ::BT::BTResult::Running;
    // The index is read first: a child may clear this selector while it ticks.
    const auto index = static_cast<size_t>(_activeChildIndex);
    _activeChild->Tick();
    const IMoveEffect* effect = Source(index);
    Publish(effect ? effect->GetForce() : glm::vec3(0.0f));
    return ::BT::BTResult::Running;
}

}  // namespace GameLogic::Units::BT
