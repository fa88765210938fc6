#pragma once
// Meant to keep the enemy inside the map; not built yet: it only stays Running.

#include "game/bt/ActionBase.h"

namespace GameLogic::Units::BT {

class KeepInMap : public ::BT::ActionBase {};

}  // namespace GameLogic::Units::BT
