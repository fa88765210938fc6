#pragma once
// The force composites' view of their children: for each child in order, its IMoveEffect, or
// nullptr for a child that has none. Filled once when the tree is activated (children are added
// before activation); a child list that changed later is looked up again on the spot.

#include <cstddef>
#include <vector>

#include "game/behaviours/actions/IMoveEffect.h"

namespace BT {
class BTNode;
}

namespace GameLogic::Units::BT {

class ForceSources {
public:
    void Fill(const ::BT::BTNode& composite);
    // The force source of child `index` of `composite`; nullptr when it has none.
    IMoveEffect* At(const ::BT::BTNode& composite, size_t index) const;

private:
    std::vector<IMoveEffect*> _effects;
};

}  // namespace GameLogic::Units::BT
