#pragma once
// Marker base of the composites: nodes that choose which children run.

#include "game/bt/BTNode.h"

namespace BT {

class CompositeBase : public BTNode {
protected:
    CompositeBase() = default;
};

}  // namespace BT
