#include "game/main/MainTypes.h"

#include "engine/core/TypeRegistry.h"
#include "game/main/AutoPlay.h"
#include "game/main/Main.h"
#include "game/screens/ScreenNavigation.h"

namespace GameLogic {

void RegisterMainTypes() {
    Engine::TypeRegistry::Register<Main, Engine::Component>("Main");
    Engine::TypeRegistry::Register<AutoPlay, Engine::Component>("GameLogic.AutoPlay");
    // The views answer the keyboard and the gamepad from the first frame.
    ScreenNavigation::Install();
}

}  // namespace GameLogic
