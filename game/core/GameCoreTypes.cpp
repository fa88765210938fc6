/*
 * Enters DontDestroyOnLoad in the engine's type registry under that bare name, as an
 * Engine::Component.
 */
#include "game/core/GameCoreTypes.h"

#include "engine/core/TypeRegistry.h"
#include "game/core/DontDestroyOnLoad.h"

namespace GameLogic {

void RegisterGameCoreTypes() {
    Engine::TypeRegistry::Register<DontDestroyOnLoad, Engine::Component>("DontDestroyOnLoad");
}

}  // namespace GameLogic
