#include "game/world/WorldTypes.h"

#include "engine/core/TypeRegistry.h"

namespace GameLogic {

void RegisterWorldTypes() {}

}  // namespace GameLogic
