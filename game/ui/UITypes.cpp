#include "game/ui/UITypes.h"

#include "engine/core/TypeRegistry.h"

namespace GameLogic {

void RegisterUITypes() {}

}  // namespace GameLogic
