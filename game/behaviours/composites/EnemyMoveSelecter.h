#pragma once
// Runs one move: evaluation and Clear are the priority selector's (the first child in order that
// evaluates true runs; a newly winning child clears the previous one). Its tick ticks the active
// child (the child's result is not used), takes that child's force with z = 0, caps its length at
// FullForce and writes it under BTMapKey::MovementForce. Always Running; with no active child it
// writes nothing.
//
// A child without a force (not an IMoveEffect) is still ticked and counts as the zero force, so
// the step's force is zero.

#include "game/behaviours/composites/ForceComposite.h"
#include "game/bt/composites/PrioritySelector.h"

namespace GameLogic::Units::BT {

class EnemyMoveSelecter : public ForceComposite<::BT::PrioritySelectorBase> {
public:
    ::BT::BTResult Tick() override;
};

}  // namespace GameLogic::Units::BT
