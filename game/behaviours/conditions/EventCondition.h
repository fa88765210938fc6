#pragma once
// Base of the event-driven conditions: in the tree's regular update the check never passes, so
// the child never runs there; a subclass ticks its child itself when its event comes.

#include "game/bt/ConditionBase.h"

namespace GameLogic::Units::BT {

class EventCondition : public ::BT::ConditionBase {
protected:
    EventCondition() = default;

    bool Check() override { return false; }
};

}  // namespace GameLogic::Units::BT
