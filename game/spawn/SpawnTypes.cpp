/*
 * Forwards to RegisterSpawnerTypes, which registers base types before derived ones.
 */
#include "game/spawn/SpawnTypes.h"

#include "engine/core/TypeRegistry.h"
#include "game/spawn/UnitSpawnerBase.h"

namespace GameLogic {

void RegisterWorldTypes() { RegisterSpawnerTypes(); }

}  // namespace GameLogic
