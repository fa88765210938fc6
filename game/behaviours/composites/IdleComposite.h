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

#include <glm/glm.hpp>

#include "game/behaviours/actions/ForceSources.h"
#include "game/bt/composites/Parallel.h"

namespace GameLogic::Units::BT {

class IdleComposite : public ::BT::ParallelBase {
public:
    float FullForce = 0.0f;  // the force budget

    void Init() override { _sources.Fill(*this); }
    ::BT::BTResult Tick() override;

    glm::vec3 LastForce() const { return _force; }

private:
    glm::vec3 _force{0.0f};
    float _remainForce = 0.0f;
    ForceSources _sources;
};

}  // namespace GameLogic::Units::BT
