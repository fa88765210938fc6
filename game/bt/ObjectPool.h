#pragma once
// The behaviour trees' pool of spare objects by type, kept apart from the game's own pool.
// Recycled objects are not reset: whoever spawns one clears it before use.

#include "game/core/ObjectPool.h"

namespace BT {

struct TreePoolTag;
using ObjectPool = Extend::Pool::TypeKeyedPool<TreePoolTag>;

}  // namespace BT
