#pragma once
// Adds moves in order until the force budget is spent: evaluation and Clear are the parallel's
// (every child is evaluated; those that evaluate true are flagged). Its tick goes through the
// flagged children in order: while budget remains, a child is ticked and its force is added, cut
// to what is left of FullForce; once the budget is spent, the remaining flagged children are
// cleared instead of ticked. The total (z = 0, length at most FullForce) is written under
// BTMapKey::MovementForce. Always Running. Earlier children win.
//
// A child without a force (not an IMoveEffect) is still ticked while budget remains and adds
// nothing, so it spends none of the budget.

#include "game/behaviours/composites/ForceComposite.h"
#include "game/bt/composites/Parallel.h"

namespace GameLogic::Units::BT {

class IdleComposite : public ForceComposite<::BT::ParallelBase> {
public:
    ::BT::BTResult Tick() override;
};

}  // namespace GameLogic::Units::BT
