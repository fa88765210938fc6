#include "game/main/MainTypes.h"

#include "engine/core/TypeRegistry.h"
#include "game/main/AutoPlay.h"
#include "game/main/Main.h"

namespace GameLogic {

void RegisterMainTypes() {
    Engine::TypeRegistry::Register<Main, Engine::Component>("Main");
    Engine::TypeRegistry::Register<AutoPlay, Engine::Component>("GameLogic.AutoPlay");
}

}  // namespace GameLogic
