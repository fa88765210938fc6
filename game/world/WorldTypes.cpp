/*
 * Registers the world types by passing the call on to RegisterSpawnerTypes.
 */
#include "game/world/WorldTypes.h"

#include "engine/core/TypeRegistry.h"
#include "game/world/UnitSpawnerBase.h"

namespace GameLogic {

void RegisterWorldTypes() { RegisterSpawnerTypes(); }

}  // namespace GameLogic
