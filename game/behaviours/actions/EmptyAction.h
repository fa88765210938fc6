#pragma once
// Does nothing and stays Running for ever: a placeholder branch in a tree.

#include "game/bt/ActionBase.h"

namespace GameLogic::Units::BT {

class EmptyAction : public ::BT::ActionBase {};

}  // namespace GameLogic::Units::BT
