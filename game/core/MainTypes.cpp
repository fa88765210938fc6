/*
 * Enters Main in the engine's type registry as an Engine::Component named "Main".
 */
#include "game/core/MainTypes.h"

#include "engine/core/TypeRegistry.h"
#include "game/core/Main.h"

namespace GameLogic {

void RegisterMainTypes() { Engine::TypeRegistry::Register<Main, Engine::Component>("Main"); }

}  // namespace GameLogic
